#pragma once

// Text written by Windows programs in an "ANSI" code page rather than in
// Unicode: cursor-pack .inf files and the file names inside zip archives made
// on a Chinese Windows are GBK, the common subset of GB 18030; a desktop.ini
// without a byte-order mark is in the system's own ANSI code page.

#include <optional>
#include <string>
#include <string_view>

namespace quorvel::platform {

// Windows' numbers for the code pages packs are found in.
inline constexpr unsigned CODE_PAGE_GB18030 = 54936;
inline constexpr unsigned CODE_PAGE_WINDOWS_1252 = 1252;

// `bytes` read in `code_page`, as UTF-8; nothing when they are not valid text
// in that code page (or the system does not know it).
std::optional<std::string> legacy_text_to_utf8(std::string_view bytes, unsigned code_page);

// `text` (UTF-8) in `code_page`; nothing when a character has no place there
// (it is never replaced by a look-alike or a question mark), when `text` is
// not valid UTF-8, or when the system does not know the code page.
std::optional<std::string> utf8_to_legacy_text(std::string_view text, unsigned code_page);

// The code page the system reads text without a byte-order mark in: GetACP
// on Windows.
unsigned ansi_code_page();

}  // namespace quorvel::platform
