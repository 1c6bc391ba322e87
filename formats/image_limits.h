#pragma once

// How large an image the engine takes in. The converters only ever need a
// few hundred pixels of output, but a photograph is decoded whole (or at a
// reduced scale) before it is shrunk, so the limit is what one decoded image
// may hold in memory: 2^28 pixels, a gigabyte as 8-bit RGBA, ample for
// today's largest camera photographs. Anything above it is refused from its
// header, before the pixels are allocated, which also stops a small file
// that announces an enormous image.

#include <cstdint>
#include <string>

namespace quorvel {

inline constexpr std::uint64_t MAX_IMAGE_PIXELS = std::uint64_t{1} << 28;

inline bool exceeds_image_limit(std::uint64_t width, std::uint64_t height) {
    return width * height > MAX_IMAGE_PIXELS;
}

inline std::string image_too_large(std::uint64_t width, std::uint64_t height) {
    return "the image is too large: " + std::to_string(width) + " x " + std::to_string(height) + " pixels (at most " +
           std::to_string(MAX_IMAGE_PIXELS) + ")";
}

}  // namespace quorvel
