#pragma once

// BMP decoding without any library: uncompressed rows of 1 to 32 bits a
// pixel, colour masks, and the RLE8 and RLE4 run-length streams. The files
// come from users, so everything the headers announce is checked against
// what the file holds; a file that stops short is refused, never padded.

#include "formats/rgba_image.h"

#include <cstdint>
#include <span>
#include <string>

namespace quorvel {

struct BmpDecoded {
    RgbaImage image;    // straight-alpha RGBA, top row first
    std::string error;  // empty on success
    int width = 0;      // as stored (the height without its top-down sign), also when refused for its size
    int height = 0;
    // "1" for 1 bit a pixel, "P" for 4- and 8-bit palette images, "RGB" for
    // 16/24/32-bit images without alpha, "RGBA" for those with an alpha mask.
    std::string mode;
    bool ok() const { return error.empty(); }
};

// Whether the data starts with the "BM" of a BITMAPFILEHEADER.
bool has_bmp_signature(std::span<const std::uint8_t> data);

// Decodes the bitmap in `data`. An image beyond the engine's pixel limit
// (image_limits.h) is refused from its header, before its pixels are
// allocated. When `target_side` is above zero, rows are averaged in whole
// blocks as they are read, by the factors reduction_factors() gives
// (box_reduction.h).
BmpDecoded decode_bmp(std::span<const std::uint8_t> data, int target_side = 0);

}  // namespace quorvel
