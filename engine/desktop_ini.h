#pragma once

// The text of a folder's desktop.ini: a fresh one naming an icon, or the one
// the folder has with only its icon entries changed. A desktop.ini carries
// more than the icon (the folder's shown name, its tip, its view settings,
// sections other programs keep there), so everything else stays as it was,
// byte for byte, in the file's own encoding and with its own line ends.

#include "platform/error.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

// Far beyond any folder's settings; a file past it is not one, and is kept
// rather than read.
inline constexpr std::uintmax_t MAX_DESKTOP_INI_BYTES = 1u << 20;

// How desktop.ini text is stored, told apart as the system's profile reader
// tells it: by the byte-order mark, and without one as text in the system's
// ANSI code page.
enum class IniEncoding { utf16le, utf16be, utf8, ansi };

// The desktop.ini text naming `icon_path` (UTF-8, written as given): UTF-16
// little-endian after the byte-order mark FF FE, CR LF after every line.
std::vector<std::uint8_t> desktop_ini_bytes(std::string_view icon_path);

struct EditedDesktopIni {
    std::vector<std::uint8_t> bytes;
    IniEncoding encoding = IniEncoding::utf16le;  // of `bytes`
    // Set when the old file was ANSI text and is now UTF-16, for an icon
    // path its code page cannot spell.
    bool converted = false;
    std::size_t kept_lines = 0;  // lines of the old file in `bytes`
};

// `old` (a desktop.ini's bytes) naming `icon_path` instead: in every
// [.ShellClassInfo] section the icon entries (IconResource, IconFile,
// IconIndex and Logo, each copy of them) go, and IconResource={icon_path},0
// and Logo={icon_path} take the place of the first one, else follow the
// first section header; a file without that section gets it at its top.
// Names match in any letter case, as the profile reader matches them. New
// lines end as the file's first line ends (CR LF when none does). ANSI text
// stays ANSI in `ansi_code_page` when the icon path fits it, and becomes
// UTF-16 little-endian otherwise. An empty `old` gives desktop_ini_bytes.
// Bytes that are not text (a NUL, half a UTF-16 unit) are refused, as is
// ANSI text that the code page does not read when it would have to be
// converted.
platform::Result<EditedDesktopIni> desktop_ini_with_icon(std::span<const std::uint8_t> old, std::string_view icon_path,
                                                         unsigned ansi_code_page);

// The encoding as a diagnostic line names it.
std::string encoding_name(IniEncoding encoding, unsigned ansi_code_page);

}  // namespace quorvel
