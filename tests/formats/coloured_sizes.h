#pragma once

// A multi-size cursor whose every size is one solid colour of its own, so a
// reader that shows the wrong size, or stretches one size into another, is
// caught by the colour alone.

#include "formats/cur_writer.h"
#include "formats/cursor_sizes.h"
#include "formats/rgba_image.h"

#include <vector>

namespace quorvel::testing {

inline Rgba colour_of_size(int side) {
    switch (side) {
        case 32: return {255, 0, 0, 255};
        case 48: return {0, 255, 0, 255};
        case 64: return {0, 0, 255, 255};
        case 96: return {255, 255, 0, 255};
        case 128: return {255, 0, 255, 255};
        default: return {0, 255, 255, 255};
    }
}

// The file's bytes; the hot spot is given for 32 x 32, as the converters take it.
inline std::vector<std::uint8_t> coloured_multi_size_cursor(std::uint16_t hot_x, std::uint16_t hot_y) {
    std::vector<RgbaImage> images;
    for (const int side : MULTI_CURSOR_SIZES) images.emplace_back(side, side, colour_of_size(side));
    return encode_multi_size_cur(images, hot_x, hot_y, 32).bytes;
}

}  // namespace quorvel::testing
