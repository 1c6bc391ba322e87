#pragma once

// PNG files, and PNG streams as icon and cursor files embed them. Reading
// covers every PNG colour type, bit depth and interlacing; writing gives
// 8-bit RGBA.

#include "formats/outcome.h"
#include "formats/pixel_mode.h"
#include "formats/rgba_image.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace quorvel {

struct PngDecoded {
    RgbaImage image;  // smaller than the stored size after a reduced decode
    int width = 0;    // as stored in the file
    int height = 0;
    PixelMode mode = PixelMode::rgba;  // as stored: one_bit for one bit a pixel, grey or palette
    bool transparency = false;  // an alpha channel, or a transparent colour or palette entry
};

bool has_png_signature(std::span<const std::uint8_t> data);

// The largest image a caller takes, and the words of its refusal (a
// too_large failure): the caller's own, or by default the PNG reader's.
struct PngLimits {
    std::int64_t max_side = 0;
    std::int64_t max_pixels = 0;
    std::string (*refusal)(std::uint64_t width, std::uint64_t height) = nullptr;
};

// Decodes to RGBA through libspng, 16-bit samples rounded to 8 bits. An
// image beyond `limits` is refused before anything is allocated for it; so is one whose
// data stops short or is damaged, and so is one whose rows would take more
// than MAX_DECODING_BYTES (image_limits.h) to decode. When `target_side` is
// above zero, rows are averaged in whole blocks as they are read, by the
// factors reduction_factors() gives (box_reduction.h), an interlaced image's
// pass by pass: a large image is never held whole.
Outcome<PngDecoded> decode_png(std::span<const std::uint8_t> data, const PngLimits& limits, int target_side = 0);

// The same checks as decode_png without decompressing any pixel: the
// header, and every chunk up to IEND present whole, each critical one with
// its CRC, at least one IDAT among them and a palette where the colour type
// needs one. Damage inside the compressed pixel data itself, which only
// decoding finds, passes. On success `image` stays empty; `width`, `height`,
// `mode` and `transparency` are as decode_png gives them.
Outcome<PngDecoded> check_png(std::span<const std::uint8_t> data, const PngLimits& limits);

// `fast` trades a few per cent of size for a fraction of the time, for
// files that hold many images, such as the frames of an animated cursor.
std::vector<std::uint8_t> encode_png(const RgbaImage& image, bool fast = false);

}  // namespace quorvel
