#pragma once

// The Quorvel Xcursor theme: the cursor scheme's files as one Xcursor file per
// kind under the kind's first X name, with links for its other names, in
// $XDG_DATA_HOME/icons/Quorvel.

#include "platform/error.h"
#include "platform/platform.h"
#include "platform/posix/file_version.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::platform::x11 {

inline constexpr std::string_view THEME_NAME = "Quorvel";

// Where libXcursor looks for the theme: the first folder of XCURSOR_PATH
// that may be written or created, else ~/.icons, the one folder of the
// home that every libXcursor searches.
std::filesystem::path icons_folder();

struct ThemeCursor {
    std::uint32_t id;
    std::filesystem::path file;
};

// One cursor made ahead: its kind, the file it was made from and that file's
// version as read (none for contents handed over, or a file that was not
// settled), and whether a theme cursor came of it.
struct MadeCursor {
    std::uint32_t id = 0;
    std::filesystem::path file;
    std::optional<posix::FileVersion> version;
    bool made = false;
};

// A folder of theme cursors made ahead of a reload, and what they are.
struct MadeAhead {
    std::filesystem::path folder;
    std::vector<MadeCursor> cursors;
};

// Whether `made` read `file` whole as a cursor and the file is unchanged since.
bool read_whole_ahead(const MadeAhead& made, const std::filesystem::path& file);

// Builds the theme in a new folder beside it and swaps it into place, so
// readers see the old theme or the new one, never half of one. A file the
// loader cannot read leaves its kind to the inherited theme, as Windows
// falls back to its own cursor for such a scheme value. The theme is marked
// as ours; a folder of the same name without the mark is refused, not
// replaced, and removing the theme leaves such a folder alone. The scheme's
// name, when it has one, is the theme's Comment. A cursor the theme in place
// or `made_ahead` holds, made from the same bytes, is taken from there
// instead of being made again; when `made_ahead` holds just the scheme's
// cursors, made from what its files hold now, its folder becomes the theme.
std::optional<Error> install_theme(const std::vector<ThemeCursor>& cursors, const std::optional<std::string>& inherits,
                                   const std::string& scheme_name = {},
                                   const std::optional<MadeAhead>& made_ahead = std::nullopt);

// Makes the theme cursors of `cursors` in a new folder beside the theme, for
// a coming install_theme to take: no program sees them until then. Told to
// stop by `progress` (`stopped` then set), or failing, it removes the folder.
Result<MadeAhead> make_cursors_ahead(const std::vector<SchemeCursor>& cursors, const Progress& progress, bool& stopped);

// Whether a new X client finds the installed theme: libXcursor, searching
// where it searches, loads the first cursor the theme holds at `size` and
// gets the images written there. An error that names the folder when not.
std::optional<Error> check_theme_found(int size);

std::optional<Error> remove_theme();

}  // namespace quorvel::platform::x11
