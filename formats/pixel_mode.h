#pragma once

#include <string_view>

namespace quorvel {

// How an image stores its pixels, before it is widened to RGBA.
enum class PixelMode {
    rgba,        // colour with alpha
    rgb,         // colour
    grey_alpha,  // grey with alpha
    grey,
    palette,     // indices into a table of colours
    one_bit,     // one bit a pixel, grey or palette
};

// The mode's name where a line shows it: "RGBA", "RGB", "LA", "L", "P", "1".
constexpr std::string_view mode_name(PixelMode mode) {
    switch (mode) {
        case PixelMode::rgba: return "RGBA";
        case PixelMode::rgb: return "RGB";
        case PixelMode::grey_alpha: return "LA";
        case PixelMode::grey: return "L";
        case PixelMode::palette: return "P";
        case PixelMode::one_bit: return "1";
    }
    return "RGBA";
}

}  // namespace quorvel
