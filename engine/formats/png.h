#pragma once

// PNG streams as icon and cursor files embed them. Reading covers every PNG
// colour type, bit depth and interlacing; writing gives 8-bit RGBA.

#include "engine/formats/rgba_image.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace quorvel {

struct PngDecoded {
    RgbaImage image;
    std::string error;  // empty on success
    bool ok() const { return error.empty(); }
};

bool has_png_signature(std::span<const std::uint8_t> data);

// Decodes to RGBA, 16-bit samples rounded to 8 bits. An image wider or
// taller than `max_side`, or with more than `max_pixels` pixels, is refused
// before anything is allocated for it.
PngDecoded decode_png(std::span<const std::uint8_t> data, std::int64_t max_side, std::int64_t max_pixels);

// `fast` trades a few per cent of size for a fraction of the time, for
// files that hold many images, such as the frames of an animated cursor.
std::vector<std::uint8_t> encode_png(const RgbaImage& image, bool fast = false);

}  // namespace quorvel
