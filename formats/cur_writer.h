#pragma once

#include "formats/cursor_reader.h"
#include "formats/encoded.h"
#include "formats/rgba_image.h"

#include <cstdint>
#include <span>

namespace quorvel {

// A static cursor file holding `image` (1 to 256 pixels a side) as one 32-bit
// bitmap with its AND mask, and the hot spot in pixels from the top-left
// corner. A 32x32 image gives the 4,286-byte file the system loads.
EncodedFile encode_cur(const RgbaImage& image, std::uint16_t hot_x, std::uint16_t hot_y);

// A static cursor file holding one picture at several sizes, in the order
// given, so the system can pick the one that matches the pointer size it
// shows instead of stretching one. The hot spot is given for a square image
// `hot_spot_side` pixels a side; each entry gets it scaled to its own size
// and kept inside it (scale_hot_spot). An image with a side of 256 is stored
// as a PNG stream, as the system expects of its largest entries; the others
// as 32-bit bitmaps with an AND mask.
EncodedFile encode_multi_size_cur(std::span<const RgbaImage> images, std::uint16_t hot_x, std::uint16_t hot_y,
                                  int hot_spot_side);

// A static cursor file holding each frame as an entry of its own, in the
// order given, each with its own hot spot (kept inside its image), as a
// theme drawn by hand at each size places it. Entries are stored as
// encode_multi_size_cur stores them.
EncodedFile encode_cur_frames(std::span<const CursorFrame> frames);

}  // namespace quorvel
