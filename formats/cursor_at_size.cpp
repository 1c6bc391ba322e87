/*
 * Picks the image that best serves a requested pointer size and resamples it when its longer side
 * differs. Sizes are compared by that longer side alone, and both sides and the hot spot are then
 * scaled to match. The theme size lists start from XCURSOR_THEME_SIZES and gain the larger sizes
 * the cursor holds.
 */
#include "formats/cursor_at_size.h"

#include "formats/cursor_sizes.h"

#include <algorithm>
#include <cstdint>
#include <set>
#include <utility>

namespace quorvel {

int nominal_size(const RgbaImage& image) { return std::max(image.width(), image.height()); }

std::size_t source_for_size(std::span<const int> nominal_sizes, int size) {
    // Ranked: the exact size, then the larger sizes from the nearest up,
    // then the smaller ones from the nearest down; the first of a rank wins.
    const auto rank = [size](int side) {
        // Pairs compare by their first number, then their second, and the lowest wins. For size
        // 40, sides 32, 48 and 64 rank {2, -32}, {1, 48} and {1, 64}, so 48 is chosen; for 96 the
        // negated sides make 64 the lowest.
        return side == size ? std::pair{0, 0} : side > size ? std::pair{1, side} : std::pair{2, -side};
    };
    std::size_t best = 0;
    for (std::size_t i = 1; i < nominal_sizes.size(); ++i) {
        if (rank(nominal_sizes[i]) < rank(nominal_sizes[best])) best = i;
    }
    return best;
}

std::size_t source_for_size(std::span<const CursorFrame> images, int size) {
    std::vector<int> sides;
    sides.reserve(images.size());
    for (const CursorFrame& frame : images) sides.push_back(nominal_size(frame.image));
    return source_for_size(sides, size);
}

std::array<int, 2> sides_at_size(const RgbaImage& image, int size) {
    // At least 1, so that an empty image does not divide by zero below.
    const std::int64_t longer = std::max(nominal_size(image), 1);
    const auto side = [&](int length) {
        // Adding half the divisor rounds to the nearest pixel: 48x31 at size 32 gives (1984 + 48)
        // / 96 = 21 for the shorter side.
        return static_cast<int>(std::max<std::int64_t>(1, (2 * std::int64_t{length} * size + longer) / (2 * longer)));
    };
    return {side(image.width()), side(image.height())};
}

namespace {

void add_larger_sizes(std::set<int>& sizes, std::span<const int> nominal_sizes) {
    for (const int side : nominal_sizes) {
        // Relies on the theme sizes being in ascending order. A 40-pixel image adds nothing, a
        // 128-pixel one adds 128.
        if (side > XCURSOR_THEME_SIZES.back()) sizes.insert(side);
    }
}

void add_larger_sizes(std::set<int>& sizes, std::span<const CursorFrame> images) {
    std::vector<int> sides;
    for (const CursorFrame& frame : images) sides.push_back(nominal_size(frame.image));
    add_larger_sizes(sizes, sides);
}

}  // namespace

std::vector<int> xcursor_theme_sizes(const CursorFile& file) {
    // The set keeps the sizes sorted and drops repeats, however many frames share one.
    std::set<int> sizes(XCURSOR_THEME_SIZES.begin(), XCURSOR_THEME_SIZES.end());
    add_larger_sizes(sizes, file.frames);
    for (const auto& images : file.frame_sizes) add_larger_sizes(sizes, images);
    return {sizes.begin(), sizes.end()};
}

std::vector<int> xcursor_theme_sizes(std::span<const int> nominal_sizes) {
    std::set<int> sizes(XCURSOR_THEME_SIZES.begin(), XCURSOR_THEME_SIZES.end());
    add_larger_sizes(sizes, nominal_sizes);
    return {sizes.begin(), sizes.end()};
}

CursorFrame CursorSizer::at_size(std::span<const CursorFrame> images, int size) {
    const CursorFrame& source = images[source_for_size(images, size)];
    const RgbaImage& image = source.image;
    if (nominal_size(image) == size || image.empty()) return source;
    const auto [width, height] = sides_at_size(image, size);
    // All four sides make the key, since images with the same longer side can differ in shape.
    const std::array<int, 4> key{image.width(), image.height(), width, height};
    auto found = resamplers_.find(key);
    if (found == resamplers_.end()) found = resamplers_.try_emplace(key, key[0], key[1], key[2], key[3]).first;
    return {found->second.resize(image), scale_hot_spot(source.hot_x, image.width(), width),
            scale_hot_spot(source.hot_y, image.height(), height)};
}

}  // namespace quorvel
