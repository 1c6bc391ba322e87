#pragma once

// The EXIF Orientation tag (0x0112 in the first image file directory of the
// EXIF block, itself a TIFF structure in either byte order), found where
// each format keeps the block: a JPEG's APP1 segment "Exif\0\0", a PNG's
// eXIf chunk, an extended WebP's EXIF chunk. The file is outside input:
// every length and offset is checked against what is there, and the walk
// along segments or chunks only moves forward.
//
// Each reader expects a file that starts with its format's signature and
// answers top_left when the block is missing, damaged or holds a value
// outside 1..8, as viewers show such a file.

#include "formats/orientation.h"

#include <cstdint>
#include <span>

namespace quorvel {

Orientation jpeg_orientation(std::span<const std::uint8_t> jpeg);
Orientation png_orientation(std::span<const std::uint8_t> png);
Orientation webp_orientation(std::span<const std::uint8_t> webp);

}  // namespace quorvel
