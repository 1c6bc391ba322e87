#pragma once

#include "engine/formats/rgba_image.h"

namespace quorvel {

// Resizes to exactly `width` x `height` (aspect ratio not kept) with a
// separable Lanczos-3 filter. When shrinking, the filter widens with the
// reduction factor, so every source pixel counts and a photograph shrunk
// to an icon does not alias. Colours are filtered premultiplied by alpha, so
// transparent pixels lend no colour to their neighbours; values are rounded
// and clamped once, at the end.
RgbaImage resize_lanczos3(const RgbaImage& source, int width, int height);

}  // namespace quorvel
