#include "engine/packs/installed_themes.h"

#include "engine/input_file.h"
#include "engine/packs/pack_collector.h"
#include "engine/packs/xcursor_theme.h"
#include "platform/platform.h"
#include "platform/utf8.h"

#include <algorithm>
#include <set>
#include <system_error>

namespace quorvel::packs {

namespace {

namespace fs = std::filesystem;

// An index.theme is a few lines; a large icon theme's lists its folders in a
// few kilobytes.
constexpr std::uintmax_t MAX_INDEX_THEME_BYTES = 256 << 10;

std::string name_of(const fs::path& folder) {
    const std::string bytes = platform::utf8_of(folder.filename());
    std::error_code error;
    const fs::path index = folder / "index.theme";
    if (fs::is_regular_file(fs::symlink_status(index, error))) {
        const InputFile input = read_input_file(index, MAX_INDEX_THEME_BYTES);
        if (input) {
            if (std::string name = read_index_theme(*input).name; !name.empty()) return name;
        }
    }
    return detail::text_of_name(bytes).value_or(bytes);
}

}  // namespace

std::vector<InstalledTheme> installed_cursor_themes() {
    std::vector<InstalledTheme> themes;
    std::set<fs::path> seen;
    for (const fs::path& place : platform::os().cursor_theme_folders()) {
        std::error_code error;
        std::vector<fs::path> folders;
        for (fs::directory_iterator it(place, error), end; !error && it != end; it.increment(error)) {
            // The theme's folder may be a link, as the user chose it; its
            // cursors/ must be a folder of its own, as the import reads it.
            std::error_code probe;
            if (fs::is_directory(fs::symlink_status(it->path() / "cursors", probe))) folders.push_back(it->path());
        }
        std::sort(folders.begin(), folders.end());
        for (const fs::path& folder : folders) {
            if (seen.insert(folder.filename()).second) themes.push_back({name_of(folder), folder});
        }
    }
    std::stable_sort(themes.begin(), themes.end(),
                     [](const InstalledTheme& a, const InstalledTheme& b) { return a.name < b.name; });
    return themes;
}

}  // namespace quorvel::packs
