#pragma once

// What a cursor pack's .inf installs: the scheme's name and the file it
// names for each cursor kind.
//
// The roles come from the registry lines of the sections that AddReg=
// directives name (every section when no directive names one):
//   HKCU,"Control Panel\Cursors",<value>,<flags>,"<path>"
// with <value> one of the registry value names of the cursor kinds, in any
// letter case. When there are none, the first line under
// "Control Panel\Cursors\Schemes" gives them: its data holds up to seventeen
// comma-separated paths in the order Windows keeps a scheme in. %name% is
// replaced from the [Strings] sections (names in any letter case, %% is a
// %, nothing is replaced twice); folder numbers such as %10% stay as they
// are: only the file name at the end of a path matters.
//
// A pack's .inf is outside input, and strings multiply: one long string used
// on every line of a small file would come to gigabytes. Everything the
// substitution produces for one file is counted against one budget, and a
// file that would pass it is refused as a whole.

#include "platform/error.h"

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>

namespace quorvel::packs {

struct InfScheme {
    // The Schemes line's value name, else the SCHEME_NAME string, else the
    // default value of "Control Panel\Cursors"; nothing when none is given.
    std::optional<std::string> name;
    // By system cursor id: the path as the .inf writes it, strings put in.
    std::map<std::uint32_t, std::string> paths;
};

// Real packs' .inf files are a few KB; their strings put in, a few times
// that. Parsed, a file of nothing but commas takes some 100 times its size.
inline constexpr std::size_t MAX_INF_BYTES = 256u << 10;
inline constexpr std::size_t MAX_SUBSTITUTED_BYTES = 4u << 20;

// Error codes of read_inf_scheme; the message is for the user, in Chinese.
enum InfErrorCode : int {
    INF_TOO_LARGE = 1,       // the file is over MAX_INF_BYTES
    INF_STRINGS_TOO_LARGE,   // its strings put in would pass MAX_SUBSTITUTED_BYTES
};

platform::Result<InfScheme> read_inf_scheme(std::span<const std::uint8_t> bytes);

// The file name at the end of a path written with '\' or '/'.
std::string file_name_of(std::string_view path);

}  // namespace quorvel::packs
