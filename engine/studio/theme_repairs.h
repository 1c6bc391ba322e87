#pragma once

// One-click repairs of a theme's cursor files. Each is a pure function of a
// file's bytes giving the new bytes; the theme model applies them to its
// copy, so nothing reaches the disk before the theme is saved.

#include "formats/outcome.h"

#include <cstdint>
#include <span>
#include <vector>

namespace quorvel::studio {

// Every size and frame takes the hot spot of the file's largest image,
// scaled to its own sides; every image's bytes stay as they are.
Outcome<std::vector<std::uint8_t>> align_hot_spots(std::span<const std::uint8_t> file);

// Adds each size of MULTI_CURSOR_SIZES smaller than the file's largest image
// that the file (each frame of an .ani) lacks, made from that largest image
// with the project's Lanczos and given its hot spot scaled; the images
// already there are kept byte for byte, the sizes ordered smallest first.
// Sizes above the largest would only be enlarged, which the system does as
// well, so none is added: a file with nothing to add is refused as
// `unsupported`. Of an .ani the header, rates and sequence stay as they were.
Outcome<std::vector<std::uint8_t>> add_missing_sizes(std::span<const std::uint8_t> file);

}  // namespace quorvel::studio
