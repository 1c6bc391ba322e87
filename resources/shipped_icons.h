#pragma once

// The icons shipped in Quorvel/ICOFiles: the application icon and folder
// icons for the icon changer's picker. Each comes in several sizes, drawn
// afresh for each one from the same 256x256 design.

#include <QColor>
#include <QImage>

#include <string_view>
#include <vector>

namespace quorvel::resources {

// Every size the application icon file holds, smallest first.
inline constexpr int APPLICATION_ICON_SIZES[] = {16, 24, 32, 48, 64, 128, 256};
inline constexpr int FOLDER_ICON_SIZES[] = {16, 32, 48, 256};

// The splash screen's look: two counter-turning cyan rings on deep navy,
// around a pointer.
QImage draw_application_icon(int size);

struct FolderColour {
    std::string_view file_name;
    QColor colour;
};
const std::vector<FolderColour>& folder_colours();

QImage draw_folder_icon(const QColor& colour, int size);

}  // namespace quorvel::resources
