#pragma once

// Letter case as the program compares names: only ASCII letters have a case,
// every other byte stays as it is, whatever the locale. Windows compares file,
// section and key names so for the ASCII range, and a UTF-8 sequence is never
// split or changed.

#include <algorithm>
#include <string>
#include <string_view>

namespace quorvel::platform {

constexpr char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

inline std::string ascii_lower(std::string_view text) {
    std::string lowered(text);
    for (char& c : lowered) c = ascii_lower(c);
    return lowered;
}

constexpr bool equal_ignoring_case(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return ascii_lower(x) == ascii_lower(y); });
}

}  // namespace quorvel::platform
