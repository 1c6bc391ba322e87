#pragma once

// Whether an image file reaches its end. Decoders of JPEG and GIF make do
// with whatever part of a truncated file arrived, filling the rest; the
// engine refuses such files instead of turning half an image into a cursor.

#include <cstdint>
#include <span>

namespace quorvel {

// True when the JPEG stream's segments and entropy-coded data run up to the
// end-of-image marker.
bool jpeg_is_complete(std::span<const std::uint8_t> data);

// True when the GIF file holds its first image in full, up to the block
// terminator of its pixel data.
bool gif_first_image_is_complete(std::span<const std::uint8_t> data);

}  // namespace quorvel
