#pragma once

// The Xcursor themes installed on this system, for the user to import one
// without looking for its folder.

#include <filesystem>
#include <string>
#include <vector>

namespace quorvel::packs {

struct InstalledTheme {
    std::string name;               // index.theme's Name, else the folder's name
    std::filesystem::path folder;   // the theme's folder, holding cursors/
};

// Every theme folder with a cursors/ folder under the platform's theme
// folders, by name; a folder name found again in a later place is the theme
// X would not take, and is left out. None on Windows.
std::vector<InstalledTheme> installed_cursor_themes();

}  // namespace quorvel::packs
