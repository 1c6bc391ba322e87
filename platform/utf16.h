#pragma once

// The one UTF-8 and UTF-16 codec of the program, for text in files of
// either encoding (desktop.ini, setup information files). Malformed input
// never stops a conversion: what cannot be read becomes U+FFFD.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::platform {

inline constexpr char32_t REPLACEMENT_CHARACTER = 0xFFFD;

// The next code point of UTF-8 `text` from `at`, advancing `at`. A lead byte
// without its continuation bytes gives one replacement character and moves
// on by the lead byte alone; a whole sequence that is overlong, a surrogate
// or past U+10FFFF gives one for the whole sequence.
char32_t next_code_point(std::string_view text, std::size_t& at);

// `code_point` (at most U+10FFFF) appended to `out` as UTF-8.
void append_utf8(std::string& out, char32_t code_point);

// UTF-8 `text` appended to `out` as UTF-16 bytes in the order asked for.
void append_utf16(std::vector<std::uint8_t>& out, std::string_view text, bool big_endian);

// UTF-16 bytes as UTF-8: a surrogate without its other half is a
// replacement character, and a last odd byte, half a unit, is dropped.
std::string utf8_of_utf16(std::span<const std::uint8_t> bytes, bool big_endian);

}  // namespace quorvel::platform
