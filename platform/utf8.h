#pragma once

// Paths as UTF-8 text and back. The program keeps text in UTF-8; on Windows
// a path's string() would use the ANSI code page instead and lose characters.

#include <filesystem>
#include <string>
#include <string_view>

namespace quorvel::platform {

inline std::string utf8_of(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}

inline std::filesystem::path path_from_utf8(std::string_view text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

}  // namespace quorvel::platform
