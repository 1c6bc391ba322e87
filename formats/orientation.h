#pragma once

// Which way up an image is meant to be seen. Cameras and phones store the
// pixels as the sensor read them and record how a viewer turns them: the
// EXIF Orientation tag (exif_orientation.h), a TIFF's own tag of the same
// meaning. Every viewer shows the image turned, so it is turned once, right
// after decoding, before anything (a preview, a hot spot, a resize) sees it.

#include "formats/rgba_image.h"

#include <cstdint>

namespace quorvel {

// The tag's values: where the first stored row and the first stored column
// are shown.
enum class Orientation : std::uint8_t {
    top_left = 1,      // as stored
    top_right = 2,     // mirrored left to right
    bottom_right = 3,  // half a turn
    bottom_left = 4,   // mirrored top to bottom
    left_top = 5,      // mirrored across the diagonal from the top-left corner
    right_top = 6,     // a quarter turn clockwise
    right_bottom = 7,  // mirrored across the diagonal from the top-right corner
    left_bottom = 8,   // a quarter turn anticlockwise
};

// Whether the image is shown with its width and height swapped.
constexpr bool swaps_sides(Orientation orientation) { return orientation >= Orientation::left_top; }

// The pixels as a viewer shows them. Any turn but top_left builds them
// anew, so the stored and the turned image are held together for a moment.
RgbaImage upright(RgbaImage stored, Orientation orientation);

}  // namespace quorvel
