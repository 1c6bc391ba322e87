#pragma once

// A new hot spot for a cursor file, set on every size and every frame while
// every image's bytes stay exactly as they were: only the wXHotspot and
// wYHotspot fields of the directory entries change.

#include "formats/outcome.h"

#include <cstdint>
#include <span>
#include <vector>

namespace quorvel::studio {

struct HotSpot {
    std::uint16_t x = 0;
    std::uint16_t y = 0;
    friend bool operator==(const HotSpot&, const HotSpot&) = default;
};

// The file with `hot_spot`, given in pixels of its largest image (of an
// .ani, the largest image of any frame), set on every entry: scaled to each
// entry's own sides as the multi-size writer scales it (scale_hot_spot, per
// side) and kept inside the image. A hot spot outside the largest image is
// refused as `unsupported` (the file is fine, the point is not in it), and
// any file cursor_layout refuses with the kind it gives.
Outcome<std::vector<std::uint8_t>> with_hot_spot(std::span<const std::uint8_t> file, HotSpot hot_spot);

// The hot spot of the file's largest image, the one with_hot_spot takes.
Outcome<HotSpot> largest_image_hot_spot(std::span<const std::uint8_t> file);

}  // namespace quorvel::studio
