#pragma once

#include "formats/encoded.h"
#include "formats/rgba_image.h"

#include <span>

namespace quorvel {

// An icon file holding every image of `images`, in that order. Each image may
// be square or not, 1 to 256 pixels a side; one with a side of 256 is stored
// as PNG (as the system expects at that size), the others as 32-bit bitmaps
// with an AND mask. A size the format cannot hold is refused with a reason.
EncodedFile encode_ico(std::span<const RgbaImage> images);

}  // namespace quorvel
