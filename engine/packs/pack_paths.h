#pragma once

// The parts of a path inside a pack, which always uses "/" whatever the
// system or the archive it came from.

#include <string_view>

namespace quorvel::packs {

// Everything before the last "/", or nothing for a path at the top.
inline std::string_view folder_of(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string_view{} : path.substr(0, slash);
}

// Everything after the last "/".
inline std::string_view name_of(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace quorvel::packs
