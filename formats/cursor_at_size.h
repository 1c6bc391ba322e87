#pragma once

// A cursor image at a size its file may not hold. Desktops ask for pointer
// sizes in fixed steps while a file holds the sizes its author drew, so the
// missing ones are made from the file's own, shrunk wherever possible: a
// shrunk image stays sharp, a grown one turns soft.

#include "formats/cursor_reader.h"
#include "formats/resample.h"

#include <array>
#include <cstddef>
#include <map>
#include <span>
#include <vector>

namespace quorvel {

// The size a cursor image is known by: its longer side.
int nominal_size(const RgbaImage& image);

// Which of `images` (not empty) makes a cursor of `size` pixels: the first of
// exactly that size; else the smallest larger one; only when none is larger,
// the largest.
std::size_t source_for_size(std::span<const CursorFrame> images, int size);
// The same among images known by their nominal sizes alone.
std::size_t source_for_size(std::span<const int> nominal_sizes, int size);

// The sides of `image` scaled so that its longer side is `size`, at least
// one pixel each: a cursor drawn wider than tall stays so.
std::array<int, 2> sides_at_size(const RgbaImage& image, int size);

// The pointer sizes every X cursor theme the program writes holds: what
// desktops offer, from a small screen's 24 to the 96 of a large pointer at
// 200 % scaling.
inline constexpr std::array<int, 5> XCURSOR_THEME_SIZES{24, 32, 48, 64, 96};

// The nominal sizes the program's X theme stores `file` at, smallest first:
// XCURSOR_THEME_SIZES and every larger size the file draws.
std::vector<int> xcursor_theme_sizes(const CursorFile& file);
// The same for one set of images (a static cursor's, or one frame's), known
// by their nominal sizes.
std::vector<int> xcursor_theme_sizes(std::span<const int> nominal_sizes);

// Makes cursor images at given sizes with the project's Lanczos, the hot
// spot moved along. The filter's weights depend only on the two sizes, so
// they are worked out once per pair and reused for every frame of an
// animation.
class CursorSizer {
public:
    // `images` at `size`: the source_for_size image, resampled unless it
    // already has that size.
    CursorFrame at_size(std::span<const CursorFrame> images, int size);

private:
    std::map<std::array<int, 4>, LanczosResampler> resamplers_;
};

}  // namespace quorvel
