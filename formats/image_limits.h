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

// What a decoder may hold beside the pixels it hands out: a progressive
// JPEG's coefficients, which libjpeg keeps for the whole image at its stored
// size, however small the output; the rows of a PNG image millions of pixels
// wide, which libspng unfilters against the row before. A photograph needs a
// fraction of it; an image that would need more is refused from its header.
inline constexpr std::uint64_t MAX_DECODING_BYTES = std::uint64_t{256} << 20;

inline std::string too_costly_to_decode(std::uint64_t bytes) {
    constexpr std::uint64_t MIB = std::uint64_t{1} << 20;
    return "decoding the image would take " + std::to_string((bytes + MIB - 1) / MIB) + " MiB beside its pixels (at most " +
           std::to_string(MAX_DECODING_BYTES / MIB) + ")";
}

}  // namespace quorvel
