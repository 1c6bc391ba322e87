#pragma once

#include <QString>

#include <optional>
#include <string>

class QWidget;

namespace quorvel {

// Asks for a theme's folder name, starting from `proposed`. A name Windows
// would refuse or read otherwise as a folder (see packs::safe_folder_name)
// is refused with a box saying what is wrong, and asked for again; nothing
// when the user cancels.
std::optional<std::string> ask_theme_name(QWidget* parent, const QString& title, const QString& proposed);

}  // namespace quorvel
