#include "engine/studio/hot_spot_edit.h"

#include "formats/cursor_layout.h"
#include "formats/cursor_sizes.h"

#include <algorithm>
#include <string>

namespace quorvel::studio {

namespace {

// The offsets of an entry's wXHotspot and wYHotspot within its ICONDIRENTRY.
constexpr std::size_t HOT_X_AT = 4;
constexpr std::size_t HOT_Y_AT = 6;


void put_u16(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint16_t value) {
    bytes[at] = static_cast<std::uint8_t>(value);
    bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

}  // namespace

Outcome<std::vector<std::uint8_t>> with_hot_spot(std::span<const std::uint8_t> file, HotSpot hot_spot) {
    auto layout = cursor_layout(file);
    if (!layout) return layout.failure();
    for (const CursorIconLayout& icon : layout->icons) {
        if (!icon.cursor) return fail(FailureKind::unsupported, "动画的帧是图标，没有热点可设置");
    }
    const CursorEntryLayout& largest = layout->largest();
    if (hot_spot.x >= largest.width || hot_spot.y >= largest.height) {
        return fail(FailureKind::unsupported, "热点 (" + std::to_string(hot_spot.x) + ", " + std::to_string(hot_spot.y) +
                                                   ") 不在 " + std::to_string(largest.width) + "x" +
                                                   std::to_string(largest.height) + " 的图像内");
    }
    std::vector<std::uint8_t> out(file.begin(), file.end());
    for (const CursorIconLayout& icon : layout->icons) {
        for (const CursorEntryLayout& entry : icon.entries) {
            put_u16(out, entry.entry_offset + HOT_X_AT, scale_hot_spot(hot_spot.x, largest.width, entry.width));
            put_u16(out, entry.entry_offset + HOT_Y_AT, scale_hot_spot(hot_spot.y, largest.height, entry.height));
        }
    }
    return out;
}

Outcome<HotSpot> largest_image_hot_spot(std::span<const std::uint8_t> file) {
    auto layout = cursor_layout(file);
    if (!layout) return layout.failure();
    const CursorEntryLayout& largest = layout->largest();
    return HotSpot{largest.hot_x, largest.hot_y};
}

}  // namespace quorvel::studio
