#pragma once

// WebP decoding through libwebp, stills and the first frame of an
// animation. A stream that stops short or is damaged is an error.

#include "formats/outcome.h"
#include "formats/rgba_image.h"

#include <cstdint>
#include <span>

namespace quorvel {

struct WebpDecoded {
    RgbaImage image;  // smaller than the stored size after a reduced decode
    int width = 0;    // as stored (an animation's canvas)
    int height = 0;
    bool alpha = false;
};

// Whether the data starts as a WebP file: a RIFF form of type WEBP.
bool has_webp_signature(std::span<const std::uint8_t> data);

// Decodes the image in `data`; of an animation, its first frame as it shows
// on the canvas. When `target_side` is above zero, the image is scaled down
// by libwebp while it is decoded, by the factors reduction_factors() gives
// (box_reduction.h). An image beyond the engine's pixel limit
// (image_limits.h) is refused before its pixels are allocated.
Outcome<WebpDecoded> decode_webp(std::span<const std::uint8_t> data, int target_side = 0);

}  // namespace quorvel
