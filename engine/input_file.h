#pragma once

// Files a user hands over are read exactly once, whole, into memory: the
// decoders and their completeness checks then look at the same bytes, a pipe
// is never drained twice, and a path that is not valid text (Linux paths are
// bytes) opens as it is.

#include "formats/outcome.h"

#include <cstdint>
#include <filesystem>
#include <vector>

namespace quorvel {

// No image or animation the program takes comes near this.
inline constexpr std::uintmax_t MAX_INPUT_FILE_BYTES = 512u << 20;

// The file's bytes, or why they could not be read: not_found, unsupported
// for what is not a regular file, too_large past the limit, else the
// system's refusal with its code.
using InputFile = Outcome<std::vector<std::uint8_t>>;

// Only a regular file (or a link to one) is read: a pipe or a device could
// block for ever or never end.
InputFile read_input_file(const std::filesystem::path& path, std::uintmax_t max_bytes = MAX_INPUT_FILE_BYTES);

}  // namespace quorvel
