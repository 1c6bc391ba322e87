#include "formats/orientation.h"

#include <cstddef>
#include <cstring>

namespace quorvel {

namespace {

// Where the shown image's pixels come from in the stored one, in stored
// pixels: the one shown top left, and how far along the stored pixels each
// step right and each step down in the shown image moves.
struct Walk {
    std::ptrdiff_t first;
    std::ptrdiff_t right;
    std::ptrdiff_t down;
};

Walk walk_for(Orientation orientation, std::ptrdiff_t width, std::ptrdiff_t height) {
    const std::ptrdiff_t last_row = (height - 1) * width, last_column = width - 1;
    switch (orientation) {
        case Orientation::top_left: break;
        case Orientation::top_right: return {last_column, -1, width};
        case Orientation::bottom_right: return {last_row + last_column, -1, -width};
        case Orientation::bottom_left: return {last_row, 1, -width};
        // The stored rows become the shown columns.
        case Orientation::left_top: return {0, width, 1};
        case Orientation::right_top: return {last_row, -width, 1};
        case Orientation::right_bottom: return {last_row + last_column, -width, -1};
        case Orientation::left_bottom: return {last_column, width, -1};
    }
    return {0, 1, width};
}

}  // namespace

RgbaImage upright(RgbaImage stored, Orientation orientation) {
    if (orientation == Orientation::top_left || stored.empty()) return stored;
    const bool swapped = swaps_sides(orientation);
    RgbaImage shown(swapped ? stored.height() : stored.width(), swapped ? stored.width() : stored.height());
    const Walk walk = walk_for(orientation, stored.width(), stored.height());
    const std::uint8_t* from = stored.bytes().data();
    std::uint8_t* to = shown.bytes().data();
    for (int y = 0; y < shown.height(); ++y) {
        std::ptrdiff_t at = walk.first + walk.down * y;
        for (int x = 0; x < shown.width(); ++x, at += walk.right, to += 4) std::memcpy(to, from + at * 4, 4);
    }
    return shown;
}

}  // namespace quorvel
