#pragma once

// Small cursor files for the studio's tests, from the project's own
// container and animation writers: each image of its own colour, each entry
// with the hot spot the case gives it.

#include "formats/ani_writer.h"
#include "formats/icon_container.h"
#include "formats/rgba_image.h"

#include <cstdint>
#include <vector>

namespace quorvel::testing {

struct EntrySpec {
    int width = 0;
    int height = 0;
    std::uint16_t hot_x = 0;
    std::uint16_t hot_y = 0;
};

// A picture that shows a wrong resample or a moved pixel: a gradient with a
// colour of the size's own.
inline RgbaImage cursor_picture(int width, int height) {
    RgbaImage image(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.set_pixel(x, y, {static_cast<std::uint8_t>(x * 255 / width), static_cast<std::uint8_t>(y * 255 / height),
                                   static_cast<std::uint8_t>(width), static_cast<std::uint8_t>(x == y ? 128 : 255)});
        }
    }
    return image;
}

// A .cur of the entries given, in that order; a side of 256 stored as PNG.
inline std::vector<std::uint8_t> cur_of(const std::vector<EntrySpec>& specs, std::uint16_t type = icon_container::TYPE_CURSOR) {
    std::vector<icon_container::Entry> entries;
    for (const EntrySpec& spec : specs) {
        entries.push_back({spec.width, spec.height, spec.hot_x, spec.hot_y,
                           icon_container::encode_data(cursor_picture(spec.width, spec.height))});
    }
    return icon_container::encode(type, entries);
}

// An .ani of the frames given, each shown for `rate` jiffies.
inline std::vector<std::uint8_t> ani_of(const std::vector<std::vector<EntrySpec>>& frames, std::uint32_t rate = 6) {
    std::vector<std::vector<std::uint8_t>> files;
    for (const auto& frame : frames) files.push_back(cur_of(frame));
    return encode_ani(files, rate);
}

}  // namespace quorvel::testing
