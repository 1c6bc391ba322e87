#pragma once

// What a GIF animation will cost to compose, read from its block structure
// alone, before any pixel is decoded: a few kilobytes can announce a huge
// logical screen and hundreds of frames.

#include <cstdint>
#include <span>

namespace quorvel {

struct GifOutline {
    std::uint32_t screen_width = 0;
    std::uint32_t screen_height = 0;
    std::uint64_t frames = 0;
    std::uint64_t frame_pixels = 0;  // the frames' own areas, summed
};

// Walks the file's blocks up to its trailer, or as far as they are whole.
GifOutline gif_outline(std::span<const std::uint8_t> data);

// The pixels composing every frame touches: each frame is decoded over its
// own area and composed and shrunk over the whole canvas.
std::uint64_t gif_composition_pixels(const GifOutline& outline);

}  // namespace quorvel
