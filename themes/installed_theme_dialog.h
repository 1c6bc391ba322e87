#pragma once

// The Xcursor themes installed on this Linux, offered for import beside
// "导入光标包" so a theme needs no looking for in ~/.icons or /usr/share/icons.

#include "engine/packs/installed_themes.h"

#include <filesystem>
#include <optional>
#include <vector>

class QWidget;

namespace quorvel {

// A list of the themes by name, each with its folder beside it, the first
// selected; Enter, "导入" or a double click gives the folder chosen, and
// nothing on cancel.
std::optional<std::filesystem::path> choose_installed_theme(QWidget* parent,
                                                            const std::vector<packs::InstalledTheme>& themes);

}  // namespace quorvel
