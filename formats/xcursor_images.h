#pragma once

// A cursor file as the images of an Xcursor file: premultiplied ARGB with
// the hot spot, and for an animated cursor one image per step with its
// delay. Which sizes a theme keeps is decided here, below any system, so a
// theme written on Windows holds what the X11 backend writes on Linux.

#include "formats/cursor_at_size.h"
#include "formats/cursor_reader.h"
#include "formats/outcome.h"

#include <array>
#include <cstdint>
#include <vector>

namespace quorvel {

// One image as an Xcursor image chunk holds it.
struct XcursorImageChunk {
    std::uint32_t nominal_size = 0;  // what libXcursor files the image under and chooses by
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t xhot = 0;
    std::uint32_t yhot = 0;
    std::uint32_t delay_ms = 0;  // to the next step of an animation; 0 for a still cursor
    std::vector<std::uint32_t> pixels;  // premultiplied ARGB, row by row
};

// The most images libXcursor writes or reads in one file.
inline constexpr std::size_t XCURSOR_MAX_IMAGES = 0x10000;

// The cursor at exactly `size` pixels (clamped to 1..256, the largest a
// cursor file holds), every step of an animation.
Outcome<std::vector<XcursorImageChunk>> xcursor_images_at(const CursorFile& file, int size);

// What a theme keeps: the cursor at each of xcursor_theme_sizes
// (cursor_at_size.h), smallest first; for an animated cursor the
// whole animation at each size. libXcursor plays the size nearest the one a
// program asks for. A very long animation keeps the smaller sizes that fit
// XCURSOR_MAX_IMAGES and 256 MiB of pixels; one that fits at no size is
// refused (too_large).
Outcome<std::vector<XcursorImageChunk>> xcursor_theme_images(const CursorFile& file);

}  // namespace quorvel
