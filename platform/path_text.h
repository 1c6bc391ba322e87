#pragma once

// Paths cross into text (console lines, Qt strings, message boxes) as UTF-8 on
// every platform; std::filesystem::path::string() would use the ANSI code page
// on Windows and mangle non-ASCII folder names.

#include <filesystem>
#include <string>
#include <string_view>

namespace quorvel::platform {

inline std::string utf8_of(const std::filesystem::path& path) {
    const auto text = path.u8string();
    return {text.begin(), text.end()};
}

inline std::filesystem::path path_from_utf8(std::string_view text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

}  // namespace quorvel::platform
