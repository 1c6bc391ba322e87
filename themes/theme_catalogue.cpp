#include "themes/theme_catalogue.h"

#include "app/application_paths.h"
#include "engine/cursor_kinds.h"
#include "engine/diagnostics.h"
#include "platform/utf8.h"
#include "platform/platform.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <string_view>

namespace fs = std::filesystem;

namespace quorvel {

namespace {

// Every suffix a folder may use for one key is four characters long.
constexpr std::size_t suffix_length = 4;

// Suffix tests are exact: "hand.CUR" is not a cursor file of a theme.
bool has_suffix(std::string_view name, std::string_view suffix) { return name.ends_with(suffix); }

std::string_view stem_of(std::string_view name) { return name.substr(0, name.size() - suffix_length); }

// Fills a map from one folder. `suffixes` ranks the files one key may have,
// best first: a file takes its key unless a better one holds it, whatever
// the listing order. `key_of` maps a file stem to its theme key, or to
// nothing for files the theme does not use.
template <std::size_t N, typename KeyOf>
CursorFiles collect_files(const fs::path& folder, const std::array<std::string_view, N>& suffixes, KeyOf key_of) {
    CursorFiles files;
    std::map<std::string, std::size_t, std::less<>> rank_of_key;
    std::error_code error;
    fs::directory_iterator listing(folder, error);
    if (error) {
        diagnostic("无法读取主题文件夹 " + path_text(folder) + ": " + error.message());
        return files;
    }
    for (const fs::directory_entry& entry : listing) {
        const std::string name = platform::utf8_of(entry.path().filename());
        const auto suffix = std::ranges::find_if(suffixes, [&](std::string_view s) { return has_suffix(name, s); });
        if (suffix == suffixes.end()) continue;
        const auto key = key_of(stem_of(name));
        if (!key) continue;
        const auto rank = static_cast<std::size_t>(suffix - suffixes.begin());
        const auto held = rank_of_key.find(*key);
        if (held != rank_of_key.end() && held->second <= rank) continue;
        rank_of_key.insert_or_assign(std::string(*key), rank);
        files.insert_or_assign(std::string(*key), entry.path());
    }
    return files;
}

}  // namespace

ThemePlaces theme_places() {
    return {platform::os().home_dir() / "Documents" / "Quorvel" / "CursorThemes",
            application_directory() / "kaifaze_zhuti"};
}

fs::path theme_folder(const Theme& theme) {
    if (!theme.cursor_files.empty()) return theme.cursor_files.begin()->second.parent_path();
    return theme_places().user_root / platform::path_from_utf8(theme.name);
}

CursorFiles user_theme_files(const fs::path& folder) {
    constexpr std::array<std::string_view, 3> suffixes{".cur", ".ani", ".png"};
    return collect_files(folder, suffixes, [](std::string_view stem) { return std::optional(stem); });
}

CursorFiles developer_theme_files(const fs::path& folder) {
    constexpr std::array<std::string_view, 2> suffixes{".cur", ".ani"};
    return collect_files(folder, suffixes, [](std::string_view stem) -> std::optional<std::string_view> {
        const auto& keys = developer_theme_key_map();
        const auto key = keys.find(stem);
        if (key == keys.end()) return std::nullopt;
        return key->second;
    });
}

ThemeCatalogue build_theme_catalogue(const ThemePlaces& places) {
    ThemeCatalogue themes;
    // Before the first theme arrives there is no user folder yet; the
    // browser still opens, to import one.
    const auto user_folders =
        fs::exists(places.user_root) ? fs::directory_iterator(places.user_root) : fs::directory_iterator();
    for (const fs::directory_entry& entry : user_folders) {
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
