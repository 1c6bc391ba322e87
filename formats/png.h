#pragma once

// PNG files, and PNG streams as icon and cursor files embed them. Reading
// covers every PNG colour type, bit depth and interlacing; writing gives
// 8-bit RGBA.

#include "formats/rgba_image.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace quorvel {

struct PngDecoded {
    RgbaImage image;    // smaller than the stored size after a reduced decode
    std::string error;  // empty on success
    int width = 0;      // as stored in the file, also when refused for its size
    int height = 0;
    // As stored: "1" (one bit a pixel, grey or palette), "P", "L", "LA", "RGB" or "RGBA".
    std::string mode;
    bool transparency = false;  // an alpha channel, or a transparent colour or palette entry
    bool ok() const { return error.empty(); }
};

bool has_png_signature(std::span<const std::uint8_t> data);

// Decodes to RGBA through libspng, 16-bit samples rounded to 8 bits. An
// image wider or taller than `max_side`, or with more than `max_pixels`
// pixels, is refused before anything is allocated for it; so is one whose
// data stops short or is damaged, and so is one whose rows would take more
// than MAX_DECODING_BYTES (image_limits.h) to decode. When `target_side` is
// above zero, rows are averaged in whole blocks as they are read, by the
// factors reduction_factors() gives (box_reduction.h), an interlaced image's
// pass by pass: a large image is never held whole.
PngDecoded decode_png(std::span<const std::uint8_t> data, std::int64_t max_side, std::int64_t max_pixels,
                      int target_side = 0);

// The same checks as decode_png without decompressing any pixel: the
// header, and every chunk up to IEND present whole, each critical one with
// its CRC, at least one IDAT among them and a palette where the colour type
// needs one. Damage inside the compressed pixel data itself, which only
// decoding finds, passes. On success `image` stays empty; `width`, `height`,
// `mode` and `transparency` are as decode_png gives them.
PngDecoded check_png(std::span<const std::uint8_t> data, std::int64_t max_side, std::int64_t max_pixels);

// `fast` trades a few per cent of size for a fraction of the time, for
// files that hold many images, such as the frames of an animated cursor.
std::vector<std::uint8_t> encode_png(const RgbaImage& image, bool fast = false);

}  // namespace quorvel
