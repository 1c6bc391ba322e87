#pragma once

// A value of a freedesktop file such as a cursor theme's index.theme, which
// follow the desktop entry format: one line, a backslash escaping itself and
// the line breaks. Other control characters, which no such line holds,
// become blanks.

#include <string>
#include <string_view>

namespace quorvel {

inline std::string desktop_entry_value(std::string_view text) {
    std::string value;
    for (const char c : text) {
        if (c == '\\') {
            value += "\\\\";
        } else if (c == '\n') {
            value += "\\n";
        } else if (c == '\r') {
            value += "\\r";
        } else if (static_cast<unsigned char>(c) < 0x20) {
            value += ' ';
        } else {
            value.push_back(c);
        }
    }
    return value;
}

}  // namespace quorvel
