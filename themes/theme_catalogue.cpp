#include "themes/theme_catalogue.h"

#include "app/application_paths.h"
#include "engine/cursor_kinds.h"
#include "engine/diagnostics.h"
#include "platform/utf8.h"
#include "platform/platform.h"

#include <optional>
#include <string_view>

namespace fs = std::filesystem;

namespace quorvel {

namespace {

// Both suffixes a folder may use for one key are four characters long.
constexpr std::size_t suffix_length = 4;

// Suffix tests are exact: "hand.CUR" is not a cursor file of a theme.
bool has_suffix(std::string_view name, std::string_view suffix) { return name.ends_with(suffix); }

std::string_view stem_of(std::string_view name) { return name.substr(0, name.size() - suffix_length); }

// Fills a map from one folder: files with `preferred` always take their key,
// files with `fallback` only a key that is still free. `key_of` maps a file
// stem to its theme key, or to nothing for files the theme does not use.
template <typename KeyOf>
CursorFiles collect_files(const fs::path& folder, std::string_view preferred, std::string_view fallback,
                          KeyOf key_of) {
    CursorFiles files;
    std::error_code error;
    fs::directory_iterator listing(folder, error);
    if (error) {
        diagnostic("无法读取主题文件夹 " + path_text(folder) + ": " + error.message());
        return files;
    }
    for (const fs::directory_entry& entry : listing) {
        const std::string name = platform::utf8_of(entry.path().filename());
        const bool is_preferred = has_suffix(name, preferred);
        if (!is_preferred && !has_suffix(name, fallback)) continue;
        const auto key = key_of(stem_of(name));
        if (!key) continue;
        if (is_preferred || !files.contains(*key)) files.insert_or_assign(std::string(*key), entry.path());
    }
    return files;
}

}  // namespace

ThemePlaces theme_places() {
    return {platform::os().home_dir() / "Documents" / "Quorvel" / "CursorThemes",
            application_directory() / "kaifaze_zhuti"};
}

CursorFiles user_theme_files(const fs::path& folder) {
    return collect_files(folder, ".cur", ".png", [](std::string_view stem) { return std::optional(stem); });
}

CursorFiles developer_theme_files(const fs::path& folder) {
    return collect_files(folder, ".cur", ".ani", [](std::string_view stem) -> std::optional<std::string_view> {
        const auto& keys = developer_theme_key_map();
        const auto key = keys.find(stem);
        if (key == keys.end()) return std::nullopt;
        return key->second;
    });
}

ThemeCatalogue build_theme_catalogue(const ThemePlaces& places) {
    ThemeCatalogue themes;
    for (const fs::directory_entry& entry : fs::directory_iterator(places.user_root)) {
        // An entry that cannot be examined (a link loop, a dangling link, no
        // rights) is no theme folder; the others still are.
        std::error_code error;
        const bool folder = entry.is_directory(error);
        if (error) {
            diagnostic("跳过无法读取的条目 " + path_text(entry.path()) + ": " + error.message());
            continue;
        }
        if (!folder) continue;
        themes.insert_or_assign(platform::utf8_of(entry.path().filename()), user_theme_files(entry.path()));
    }
    if (fs::exists(places.developer_folder)) {
        CursorFiles developer = developer_theme_files(places.developer_folder);
        // A user folder of the same name keeps its place and gets these files.
        if (!developer.empty()) themes.insert_or_assign(DEVELOPER_THEME_NAME, std::move(developer));
    }
    return themes;
}

}  // namespace quorvel
