/*
 * Builds cursor files in memory from one image, from one picture at several sizes, or from frames
 * with hot spots of their own. Each function checks an image's size before encoding it, gathers
 * the entries in the caller's order and hands them to icon_container::encode as TYPE_CURSOR. The
 * first check that fails ends the call with its message and no file bytes, dropping the entries
 * gathered so far.
 */
#include "formats/cur_writer.h"

#include "formats/cursor_sizes.h"
#include "formats/icon_container.h"

#include <algorithm>
#include <limits>

namespace quorvel {

EncodedFile encode_cur(const RgbaImage& image, std::uint16_t hot_x, std::uint16_t hot_y) {
    if (auto error = icon_container::check_size(image); !error.empty()) return {{}, error};
    std::vector<icon_container::Entry> entries;
    entries.push_back({image.width(), image.height(), hot_x, hot_y, icon_container::encode_dib(image)});
    return {icon_container::encode(icon_container::TYPE_CURSOR, entries), {}};
}

EncodedFile encode_multi_size_cur(std::span<const RgbaImage> images, std::uint16_t hot_x, std::uint16_t hot_y,
                                  int hot_spot_side) {
    if (images.empty()) return {{}, "a cursor file needs at least one image"};
    // The container's directory counts its images in 16 bits, so 65,535 is the most it can state.
    if (images.size() > std::numeric_limits<std::uint16_t>::max()) return {{}, "too many images for one cursor file"};
    std::vector<icon_container::Entry> entries;
    for (const RgbaImage& image : images) {
        if (auto error = icon_container::check_size(image); !error.empty()) return {{}, error};
        entries.push_back({image.width(), image.height(), scale_hot_spot(hot_x, hot_spot_side, image.width()),
                           scale_hot_spot(hot_y, hot_spot_side, image.height()),
                           // An animated cursor holds one such image per frame.
                           icon_container::encode_data(image, true)});
    }
    return {icon_container::encode(icon_container::TYPE_CURSOR, entries), {}};
}

EncodedFile encode_cur_frames(std::span<const CursorFrame> frames) {
    if (frames.empty()) return {{}, "a cursor file needs at least one image"};
    if (frames.size() > std::numeric_limits<std::uint16_t>::max()) return {{}, "too many images for one cursor file"};
    std::vector<icon_container::Entry> entries;
    for (const CursorFrame& frame : frames) {
        const RgbaImage& image = frame.image;
        if (auto error = icon_container::check_size(image); !error.empty()) return {{}, error};
        // The size check has to come before this clamp: for a width of 0, width - 1 would turn
        // into 65,535 as a 16-bit number and limit nothing. In a 32-pixel-wide image a hot_x of 40
        // becomes 31, the last column.
        entries.push_back({image.width(), image.height(),
                           std::min<std::uint16_t>(frame.hot_x, static_cast<std::uint16_t>(image.width() - 1)),
                           std::min<std::uint16_t>(frame.hot_y, static_cast<std::uint16_t>(image.height() - 1)),
                           icon_container::encode_data(image, true)});
    }
    return {icon_container::encode(icon_container::TYPE_CURSOR, entries), {}};
}

}  // namespace quorvel
