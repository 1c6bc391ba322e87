#pragma once

// BMP decoding without any library: uncompressed rows of 1 to 32 bits a
// pixel, colour masks, and the RLE8 and RLE4 run-length streams. The files
// come from users, so everything the headers announce is checked against
// what the file holds; a file that stops short is refused, never padded.

#include "formats/outcome.h"
#include "formats/pixel_mode.h"
#include "formats/rgba_image.h"

#include <cstdint>
#include <span>

namespace quorvel {

struct BmpDecoded {
    RgbaImage image;  // straight-alpha RGBA, top row first
    int width = 0;    // as stored (the height without its top-down sign)
    int height = 0;
    // one_bit for 1 bit a pixel, palette for 4- and 8-bit images, rgb for
    // 16/24/32-bit images without alpha, rgba for those with an alpha mask.
    PixelMode mode = PixelMode::rgb;
};

// Whether the data starts with the "BM" of a BITMAPFILEHEADER.
bool has_bmp_signature(std::span<const std::uint8_t> data);

// Decodes the bitmap in `data`. An image beyond the engine's pixel limit
// (image_limits.h) is refused from its header, before its pixels are
// allocated. When `target_side` is above zero, rows are averaged in whole
// blocks as they are read, by the factors reduction_factors() gives
// (box_reduction.h).
Outcome<BmpDecoded> decode_bmp(std::span<const std::uint8_t> data, int target_side = 0);

}  // namespace quorvel
