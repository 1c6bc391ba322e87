#pragma once

// JPEG decoding through libjpeg-turbo. Libjpeg makes do with a stream that
// stops short or carries damaged entropy-coded data: it fills the rest with
// grey and only warns. Here every such warning is an error, so no invented
// pixel reaches a cursor.

#include "formats/outcome.h"
#include "formats/rgba_image.h"

#include <cstdint>
#include <span>
#include <string>

namespace quorvel {

struct JpegImage {
    RgbaImage pixels;  // opaque RGBA, smaller than the stored size after a reduced-scale decode
    int width = 0;     // as stored in the file
    int height = 0;
    bool grey = false;  // one channel; colour (YCbCr, RGB, CMYK) otherwise
};

// Whether the data starts with a JPEG start-of-image marker.
bool has_jpeg_signature(std::span<const std::uint8_t> data);

// The error text of a stream that stops before its image does.
inline constexpr const char* JPEG_CUT_SHORT = "the file ends before the image does";

// Decodes the stream in `data`. When `target_side` is above zero the image is
// decoded at 1/2, 1/4 or 1/8 of its size, as long as both sides stay at
// least four times `target_side`, and a side still far longer than the
// other is averaged in blocks as rows come (stretch_factors() in
// box_reduction.h). An image that would hold more pixels in memory than the
// engine's limit (image_limits.h) is refused before they are allocated, and
// so is a progressive one whose coefficients would take more than
// MAX_DECODING_BYTES.
Outcome<JpegImage> decode_jpeg(std::span<const std::uint8_t> data, int target_side = 0);

}  // namespace quorvel
