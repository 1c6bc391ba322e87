#include "platform/x11/theme.h"

#include "platform/cursor_loading.h"
#include "platform/files.h"
#include "platform/posix/support.h"
#include "platform/x11/cursor_images.h"
#include "formats/desktop_entry.h"
#include "formats/xcursor_names.h"
#include "formats/xcursor_writer.h"
#include "platform/x11/settings_text.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvel::platform::x11 {

namespace {

namespace fs = std::filesystem;
using posix::errno_error;

std::optional<Error> write_text(const fs::path& file, const std::string& text) {
    return write_file_atomically(file, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

// What marks a theme folder as this program's own, to be replaced or removed
// whole: a key in its index.theme and a file no theme of anyone else holds.
constexpr std::string_view OWNER_KEY = "X-Quorvel-Generated";
constexpr std::string_view OWNER_VALUE = "true";
constexpr std::string_view OWNER_FILE = ".quorvel-generated";
constexpr std::string_view OWNER_NOTE = "Written by Quorvel, which replaces or removes this folder whole.\n";

// A link is never ours, whatever it points to: only folders we made are.
bool written_by_us(const fs::path& folder) {
    std::error_code error;
    if (!fs::is_directory(fs::symlink_status(folder, error))) return false;
    if (!fs::is_regular_file(fs::symlink_status(folder / OWNER_FILE, error))) return false;
    if (!fs::is_regular_file(fs::symlink_status(folder / "index.theme", error))) return false;
    return ini_value(file_text(folder / "index.theme").value_or(""), "Icon Theme", OWNER_KEY) == OWNER_VALUE;
}

// Nothing when `folder` is free for the theme or holds one we wrote.
std::optional<Error> refuse_foreign(const fs::path& folder) {
    std::error_code error;
    if (!fs::exists(fs::symlink_status(folder, error)) || written_by_us(folder)) return std::nullopt;
    return Error{EEXIST,
                 folder.string() + " is not a cursor theme this program wrote; it is left as it is. Move or rename "
                                   "it to let the program write its own theme there",
                 false};
}

// Beside each cursor file, in a folder of its own, the bytes of the cursor it
// was made from: a later theme of the same cursor takes the file as it is
// instead of making every size again. The number changes with what a theme
// cursor holds, so a file made otherwise is never taken.
constexpr std::string_view SOURCES = ".sources-1";

bool same_bytes(const fs::path& file, const std::vector<std::uint8_t>& bytes) {
    std::error_code error;
    if (!fs::is_regular_file(fs::symlink_status(file, error)) || fs::file_size(file, error) != bytes.size()) return false;
    // Read as the cursor it was made from is: a settings file's limit would
    // take an animation of a few large frames for changed.
    const auto kept = posix::read_cursor_bytes_for_loading(file);
    return kept && *kept == bytes;
}

// Links the cursor `name` of `made` into `folder` when it was made from
// `bytes`; false, leaving nothing, when it was not or cannot be linked.
bool take_made(const fs::path& made, const fs::path& folder, const char* name, const std::vector<std::uint8_t>& bytes) {
    const fs::path made_cursor = made / "cursors" / name;
    std::error_code error;
    if (!fs::is_regular_file(fs::symlink_status(made_cursor, error)) || !same_bytes(made / SOURCES / name, bytes)) {
        return false;
    }
    // Theme files are only ever replaced whole, never written into, so two
    // themes may share one.
    if (::link(made_cursor.c_str(), (folder / "cursors" / name).c_str()) != 0) return false;
    if (::link((made / SOURCES / name).c_str(), (folder / SOURCES / name).c_str()) == 0) return true;
    fs::remove(folder / "cursors" / name, error);
    return false;
}

std::optional<Error> write_cursor(const fs::path& folder, std::uint32_t id, const std::vector<std::uint8_t>& bytes,
                                  const std::vector<fs::path>& made) {
    const auto names = x_cursor_names(id);
    if (names.empty()) return std::nullopt;
    const bool taken =
        std::any_of(made.begin(), made.end(), [&](const fs::path& m) { return take_made(m, folder, names.front(), bytes); });
    if (!taken) {
        const auto parsed = posix::parse_cursor_for_loading(bytes);
        if (!parsed) return std::nullopt;
        const auto images = xcursor_theme_images(*parsed);
        if (!images) return std::nullopt;
        if (auto failed = write_file_atomically(folder / "cursors" / names.front(), encode_xcursor(*images))) {
            return failed;
        }
        if (auto failed = write_file_atomically(folder / SOURCES / names.front(), bytes)) return failed;
    }
    for (const char* alias : names.subspan(1)) {
        if (::symlink(names.front(), (folder / "cursors" / alias).c_str()) != 0) {
            return errno_error(errno);
        }
    }
    return std::nullopt;
}

// A folder of our own beside the theme, readable by every program.
Result<fs::path> new_folder(std::string_view prefix) {
    std::error_code error;
    fs::create_directories(icons_folder(), error);
    if (error) return error_from(error);
    std::string pattern = (icons_folder() / (std::string(prefix) + "-XXXXXX")).string();
    if (!::mkdtemp(pattern.data())) return errno_error(errno);
    const fs::path folder(pattern);
    // A theme is read by every program of the session, as any icon theme is.
    if (::chmod(folder.c_str(), 0755) != 0) {
        const Error failed = errno_error(errno);
        fs::remove_all(folder, error);
        return failed;
    }
    fs::create_directory(folder / "cursors", error);
    if (!error) fs::create_directory(folder / SOURCES, error);
    if (!error) return folder;
    fs::remove_all(folder, error);
    return error_from(error);
}

// The theme's index.theme and the mark that makes the folder ours.
std::optional<Error> write_description(const fs::path& folder, const std::optional<std::string>& inherits,
                                       const std::string& scheme_name) {
    // The chosen scheme's name describes the theme, as it names the scheme
    // on Windows.
    const std::string comment = scheme_name.empty() ? "Cursors chosen in Quorvel" : desktop_entry_value(scheme_name);
    std::string index = "[Icon Theme]\nName=" + std::string(THEME_NAME) + "\nComment=" + comment + "\n";
    if (inherits) index += "Inherits=" + *inherits + "\n";
    index.append(OWNER_KEY).append("=").append(OWNER_VALUE).push_back('\n');
    if (auto failed = write_text(folder / "index.theme", index)) return failed;
    return write_text(folder / OWNER_FILE, std::string(OWNER_NOTE));
}

std::optional<Error> write_theme(const fs::path& folder, const std::vector<ThemeCursor>& cursors,
                                 const std::optional<std::string>& inherits, const std::string& scheme_name,
                                 const std::optional<MadeAhead>& made_ahead) {
    if (auto failed = write_description(folder, inherits, scheme_name)) return failed;
    // What the theme in place holds, and what was made ahead of it, is
    // taken rather than made again.
    std::vector<fs::path> made;
    if (made_ahead) made.push_back(made_ahead->folder);
    const fs::path installed = icons_folder() / std::string(THEME_NAME);
    if (written_by_us(installed)) made.push_back(installed);
    for (const ThemeCursor& cursor : cursors) {
        // A file the loader cannot read leaves its kind to the inherited theme.
        const auto bytes = posix::read_cursor_bytes_for_loading(cursor.file);
        if (!bytes) continue;
        if (auto failed = write_cursor(folder, cursor.id, *bytes, made)) return failed;
    }
    return std::nullopt;
}

// Puts `fresh` where `target` is, atomically when the file system can swap
// two names; what was at `target` ends up at `fresh`, to be removed.
std::optional<Error> swap_into_place(const fs::path& fresh, const fs::path& target) {
    if (::renameat2(AT_FDCWD, fresh.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) == 0) return std::nullopt;
    if (errno == ENOENT) {
        if (::rename(fresh.c_str(), target.c_str()) == 0) return std::nullopt;
        return errno_error(errno);
    }
    if (errno != EINVAL && errno != ENOSYS) return errno_error(errno);
    // Without the swap, the old theme steps aside for the new one.
    const fs::path aside = fs::path(fresh).concat(".old");
    if (::rename(target.c_str(), aside.c_str()) != 0) return errno_error(errno);
    if (::rename(fresh.c_str(), target.c_str()) != 0) {
        const int code = errno;
        (void)::rename(aside.c_str(), target.c_str());
        return errno_error(code);
    }
    std::error_code ignored;
    fs::remove_all(aside, ignored);
    return std::nullopt;
}

// True when `folder` may be written into, or created: its nearest existing
// ancestor is a folder this process may write into.
bool can_be_written(fs::path folder) {
    std::error_code error;
    while (!fs::exists(fs::symlink_status(folder, error)) && folder.has_relative_path()) folder = folder.parent_path();
    return fs::is_directory(folder, error) && ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

bool same_images(const XcursorImages& a, const XcursorImages& b) {
    if (a.nimage != b.nimage) return false;
    for (int i = 0; i < a.nimage; ++i) {
        const XcursorImage& x = *a.images[i];
        const XcursorImage& y = *b.images[i];
        if (x.width != y.width || x.height != y.height || x.xhot != y.xhot || x.yhot != y.yhot || x.delay != y.delay ||
            !std::equal(x.pixels, x.pixels + std::size_t{x.width} * x.height, y.pixels)) {
            return false;
        }
    }
    return true;
}

bool same_place(const fs::path& a, const fs::path& b) {
    std::error_code error;
    return fs::absolute(a, error).lexically_normal() == fs::absolute(b, error).lexically_normal();
}

// A cursor made ahead from `file` that is unchanged since.
bool made_from_unchanged(const MadeCursor& cursor, const fs::path& file) {
    return cursor.made && cursor.version && same_place(cursor.file, file) &&
           posix::still_version(file, *cursor.version);
}

// Whether the cursors made ahead are the theme of `cursors`: one for each
// kind that X names, made from what its file holds now (known unchanged by
// its version, else by its bytes), and none for another kind.
bool made_just_for(const MadeAhead& made, const std::vector<ThemeCursor>& cursors) {
    std::set<std::uint32_t> wanted;
    for (const ThemeCursor& cursor : cursors) {
        const auto names = x_cursor_names(cursor.id);
        if (names.empty()) continue;
        if (!wanted.insert(cursor.id).second) return false;
        const auto record = std::find_if(made.cursors.begin(), made.cursors.end(),
                                         [&](const MadeCursor& m) { return m.id == cursor.id; });
        if (record == made.cursors.end() || !record->made) return false;
        if (made_from_unchanged(*record, cursor.file)) continue;
        const auto bytes = posix::read_cursor_bytes_for_loading(cursor.file);
        if (!bytes || !same_bytes(made.folder / SOURCES / names.front(), *bytes)) return false;
    }
    const auto made_count =
        std::count_if(made.cursors.begin(), made.cursors.end(), [](const MadeCursor& m) { return m.made; });
    return static_cast<std::size_t>(made_count) == wanted.size();
}

// A cursor file's bytes for the loader, and the version of the file when it
// had settled before the read and held still during it.
struct ReadCursor {
    std::vector<std::uint8_t> bytes;
    std::optional<posix::FileVersion> version;
};

Result<ReadCursor> read_with_version(const fs::path& file) {
    auto version = posix::settled_version(file, posix::read_start_now());
    auto bytes = posix::read_cursor_bytes_for_loading(file);
    if (!bytes) return bytes.error();
    if (version && !posix::still_version(file, *version)) version.reset();
    return ReadCursor{std::move(*bytes), version};
}

}  // namespace

bool read_whole_ahead(const MadeAhead& made, const fs::path& file) {
    return std::any_of(made.cursors.begin(), made.cursors.end(),
                       [&](const MadeCursor& cursor) { return made_from_unchanged(cursor, file); });
}

fs::path icons_folder() {
    const char* home_variable = std::getenv("HOME");
    const fs::path home(home_variable && *home_variable ? home_variable : "/");
    const char* search_path = std::getenv("XCURSOR_PATH");
    // Every libXcursor searches ~/.icons; only newer ones also search
    // $XDG_DATA_HOME/icons.
    if (!search_path || !*search_path) return home / ".icons";
    std::optional<fs::path> first;
    std::string_view entries(search_path);
    while (!entries.empty()) {
        const auto end = entries.find(':');
        const std::string_view entry = entries.substr(0, end);
        entries = end == std::string_view::npos ? std::string_view{} : entries.substr(end + 1);
        // "~" stands for the home folder, as libXcursor expands it.
        const fs::path below_home = fs::path(entry.substr(entry.starts_with('~') ? 1 : 0)).relative_path();
        const fs::path folder = !entry.starts_with('~') ? fs::path(entry) : below_home.empty() ? home : home / below_home;
        if (!folder.is_absolute()) continue;
        if (!first) first = folder;
        if (can_be_written(folder)) return folder;
    }
    // None may be written: the first one gives the error that says why.
    return first.value_or(home / ".icons");
}

std::optional<Error> install_theme(const std::vector<ThemeCursor>& cursors, const std::optional<std::string>& inherits,
                                   const std::string& scheme_name, const std::optional<MadeAhead>& made_ahead) {
    const fs::path target = icons_folder() / std::string(THEME_NAME);
    if (auto refused = refuse_foreign(target)) return refused;
    std::optional<Error> failed;
    fs::path fresh;
    if (made_ahead && made_just_for(*made_ahead, cursors)) {
        // The cursors made ahead are the whole theme: only its description
        // is missing, and the folder goes into place as it is.
        fresh = made_ahead->folder;
        failed = write_description(fresh, inherits, scheme_name);
    } else {
        auto folder = new_folder("." + std::string(THEME_NAME));
        if (!folder) return folder.error();
        fresh = *folder;
        failed = write_theme(fresh, cursors, inherits, scheme_name, made_ahead);
    }
    if (!failed) failed = swap_into_place(fresh, target);
    // remove_all takes a link away without following it, so nothing outside
    // the theme folder is touched, whatever the old theme held.
    std::error_code error;
    fs::remove_all(fresh, error);
    return failed;
}

Result<MadeAhead> make_cursors_ahead(const std::vector<SchemeCursor>& cursors, const Progress& progress,
                                     bool& stopped) {
    stopped = false;
    std::error_code error;
    // Stopped, nothing of this is left: not even the icons folder, when
    // this made it.
    const bool icons_there = fs::exists(icons_folder(), error);
    const auto leave_nothing = [&](const fs::path& folder) {
        fs::remove_all(folder, error);
        if (!icons_there && fs::is_empty(icons_folder(), error)) fs::remove(icons_folder(), error);
    };
    auto folder = new_folder("." + std::string(THEME_NAME) + "-ahead");
    if (!folder) {
        leave_nothing({});
        return folder.error();
    }
    MadeAhead made{*folder, {}};
    // A cursor the theme in place holds, made from the same bytes, is
    // linked rather than made again, as a reload takes it.
    std::vector<fs::path> in_place;
    const fs::path installed = icons_folder() / std::string(THEME_NAME);
    if (written_by_us(installed)) in_place.push_back(installed);
    std::optional<Error> failed;
    for (std::size_t done = 0; done < cursors.size() && !failed && !stopped; ++done) {
        const SchemeCursor& cursor = cursors[done];
        MadeCursor& record = made.cursors.emplace_back(MadeCursor{cursor.id, cursor.file, std::nullopt, false});
        if (!cursor.contents.empty()) {
            failed = write_cursor(*folder, cursor.id, cursor.contents, in_place);
        } else if (auto read = read_with_version(cursor.file)) {
            record.version = read->version;
            failed = write_cursor(*folder, cursor.id, read->bytes, in_place);
        }
        const auto names = x_cursor_names(cursor.id);
        record.made = !failed && !names.empty() &&
                      fs::is_regular_file(fs::symlink_status(*folder / "cursors" / names.front(), error));
        stopped = !progress(done + 1, cursors.size());
    }
    if (!failed && !stopped) return made;
    leave_nothing(*folder);
    return failed.value_or(Error{ECANCELED, "stopped", false});
}

std::optional<Error> check_theme_found(int size) {
    const fs::path folder = icons_folder() / std::string(THEME_NAME);
    for (const auto& row : X_CURSOR_NAMES) {
        const fs::path written = folder / "cursors" / row.names[0];
        std::error_code error;
        if (!fs::is_regular_file(fs::symlink_status(written, error))) continue;
        const CursorImages expected(XcursorFilenameLoadImages(written.c_str(), size));
        const CursorImages found(XcursorLibraryLoadImages(row.names[0], std::string(THEME_NAME).c_str(), size));
        if (expected && found && same_images(*expected, *found)) return std::nullopt;
        return Error{ENOENT,
                     "the cursor theme was written to " + folder.string() +
                         ", but libXcursor, which X programs load their cursors with, does not find it there: its "
                         "search path lacks the folder, or a theme of the same name comes first in it",
                     false};
    }
    // No cursor of the scheme could be read: the theme only passes the
    // inherited one on and holds nothing of its own to look for.
    return std::nullopt;
}

std::optional<Error> remove_theme() {
    const fs::path folder = icons_folder() / std::string(THEME_NAME);
    // A theme of someone else's that took the name is not ours to remove.
    if (!written_by_us(folder)) return std::nullopt;
    std::error_code error;
    fs::remove_all(folder, error);
    if (error) return error_from(error);
    return std::nullopt;
}

}  // namespace quorvel::platform::x11
