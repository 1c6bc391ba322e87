#pragma once

// The theme catalogue: every cursor theme the browser can show, read afresh
// from disk on every click. Names and keys are UTF-8 text as the folder
// listing gives them.

#include "themes/ordered_map.h"

#include <QMetaType>

#include <filesystem>
#include <string>

namespace quorvel {

// Theme key ("hand", "normal", ...) to the cursor file that provides it.
using CursorFiles = InsertionOrderedMap<std::string, std::filesystem::path>;
// Theme name to its files.
using ThemeCatalogue = InsertionOrderedMap<std::string, CursorFiles>;

// One theme as a browser item carries it.
struct Theme {
    std::string name;
    CursorFiles cursor_files;
};

// The name the developer theme is listed and applied under.
inline constexpr char DEVELOPER_THEME_NAME[] = "开发版主题 (VIP)";

struct ThemePlaces {
    std::filesystem::path user_root;         // home/Documents/Quorvel/CursorThemes
    std::filesystem::path developer_folder;  // kaifaze_zhuti beside the program
};

ThemePlaces theme_places();

// The folder `theme` was read from: where its files are, or for a theme
// without files, its folder under the user root.
std::filesystem::path theme_folder(const Theme& theme);

// A user theme folder: files named "<key>.cur", "<key>.ani" or "<key>.png";
// for one key a ".cur" wins, then an ".ani", then a ".png", whatever the
// listing order.
CursorFiles user_theme_files(const std::filesystem::path& folder);

// The developer theme folder: ".cur" and ".ani" files named by the developer
// stems of the cursor kinds; a ".cur" wins over an ".ani".
CursorFiles developer_theme_files(const std::filesystem::path& folder);

// Every subfolder of the user root in listing order, then the developer
// theme when it has files; nothing of the user's when there is nothing at the
// user root. Throws std::filesystem::filesystem_error when a folder cannot be
// listed.
ThemeCatalogue build_theme_catalogue(const ThemePlaces& places);

}  // namespace quorvel

Q_DECLARE_METATYPE(quorvel::Theme)
