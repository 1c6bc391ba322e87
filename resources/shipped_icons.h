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
// Largest first: Qt's icon reader, which the splash and the title row use,
// takes a file's first image, while Windows picks the size it needs anyway.
inline constexpr int APPLICATION_ICON_SIZES[] = {256, 128, 64, 48, 32, 24, 16};
inline constexpr int FOLDER_ICON_SIZES[] = {256, 48, 32, 16};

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
