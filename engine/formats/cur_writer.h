#pragma once

#include "engine/formats/encoded.h"
#include "engine/formats/rgba_image.h"

#include <cstdint>

namespace quorvel {

// A static cursor file holding `image` (1 to 256 pixels a side) as one 32-bit
// bitmap with its AND mask, and the hot spot in pixels from the top-left
// corner. A 32x32 image gives the 4,286-byte file the system loads.
EncodedFile encode_cur(const RgbaImage& image, std::uint16_t hot_x, std::uint16_t hot_y);

}  // namespace quorvel
