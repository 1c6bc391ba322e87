#pragma once

// The sizes a sharp pointer needs, and where its hot spot lands at each.

#include <algorithm>
#include <array>
#include <cstdint>

namespace quorvel {

// What a multi-size cursor holds: the classic 32, the steps Windows takes
// for 150 % and 200 % scaling and for its larger pointer sizes (48, 64,
// 96, 128), and 256, the largest a cursor file can hold.
inline constexpr std::array<int, 6> MULTI_CURSOR_SIZES{32, 48, 64, 96, 128, 256};

// The pixels of one multi-size image set, every size together.
constexpr std::int64_t multi_cursor_pixels() {
    std::int64_t pixels = 0;
    for (const int side : MULTI_CURSOR_SIZES) pixels += std::int64_t{side} * side;
    return pixels;
}

// A hot spot `value` of an image `from` pixels a side, moved to the same
// place of the image at `to` pixels: scaled, rounded to the nearest pixel
// (halves up) and kept inside the image.
constexpr std::uint16_t scale_hot_spot(std::int64_t value, int from, int to) {
    if (from <= 0 || to <= 0) return 0;
    const std::int64_t scaled = (2 * std::max<std::int64_t>(value, 0) * to + from) / (2 * std::int64_t{from});
    return static_cast<std::uint16_t>(std::min<std::int64_t>(scaled, to - 1));
}

}  // namespace quorvel
