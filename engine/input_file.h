#pragma once

// Files a user hands over are read exactly once, whole, into memory: the
// decoders and their completeness checks then look at the same bytes, a pipe
// is never drained twice, and a path that is not valid text (Linux paths are
// bytes) opens as it is.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace quorvel {

// No image or animation the program takes comes near this.
inline constexpr std::uintmax_t MAX_INPUT_FILE_BYTES = 512u << 20;

struct InputFile {
    std::vector<std::uint8_t> bytes;
    std::string error;  // empty on success
    bool ok() const { return error.empty(); }
};

// Only a regular file (or a link to one) is read: a pipe or a device could
// block for ever or never end.
InputFile read_input_file(const std::filesystem::path& path, std::uintmax_t max_bytes = MAX_INPUT_FILE_BYTES);

}  // namespace quorvel
