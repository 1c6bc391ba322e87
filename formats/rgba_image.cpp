/*
 * Keeps an image's pixels in one buffer, four bytes each in the order R, G, B, A, its length held
 * to width times height times 4.
 */
#include "formats/rgba_image.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace quorvel {

RgbaImage::RgbaImage(int width, int height, Rgba fill)
    : width_(std::max(width, 0)), height_(std::max(height, 0)) {
    // Widened before multiplying, since the product can pass what an int holds: 30000x30000 takes
    // 3.6 billion bytes.
    bytes_.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4);
    if (fill == Rgba{}) return;  // already zero
    for (std::size_t i = 0; i < bytes_.size(); i += 4) {
        bytes_[i] = fill.r;
        bytes_[i + 1] = fill.g;
        bytes_[i + 2] = fill.b;
        bytes_[i + 3] = fill.a;
    }
}

RgbaImage RgbaImage::adopt(int width, int height, std::vector<std::uint8_t> bytes) {
    RgbaImage image;
    // The signs need their own test: cast to size_t, -2 by -2 would wrap round to 4 pixels and
    // match a 16-byte buffer.
    if (width < 0 || height < 0 ||
        bytes.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        throw std::invalid_argument("pixel bytes do not match the image size");
    }
    image.width_ = width;
    image.height_ = height;
    image.bytes_ = std::move(bytes);
    return image;
}

Rgba RgbaImage::pixel(int x, int y) const {
    const auto at = offset(x, y);
    return {bytes_[at], bytes_[at + 1], bytes_[at + 2], bytes_[at + 3]};
}

void RgbaImage::set_pixel(int x, int y, Rgba colour) {
    const auto at = offset(x, y);
    bytes_[at] = colour.r;
    bytes_[at + 1] = colour.g;
    bytes_[at + 2] = colour.b;
    bytes_[at + 3] = colour.a;
}

}  // namespace quorvel
