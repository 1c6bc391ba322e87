#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace quorvel {

// One pixel: 8-bit red, green, blue and straight (not premultiplied) alpha.
struct Rgba {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;
    friend bool operator==(const Rgba&, const Rgba&) = default;
};

// An image of 8-bit RGBA pixels with straight alpha, stored row by row from
// the top row down, four bytes per pixel in the order R, G, B, A. This is how
// pixels travel between the decoders, the resampler and the file encoders.
class RgbaImage {
public:
    RgbaImage() = default;
    // Every pixel starts as `fill`. Sizes below zero count as zero.
    RgbaImage(int width, int height, Rgba fill = {});
    // Takes over `bytes`, laid out as bytes() describes; an image of
    // width x height pixels needs exactly width * height * 4 of them.
    static RgbaImage adopt(int width, int height, std::vector<std::uint8_t> bytes);

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ == 0 || height_ == 0; }

    Rgba pixel(int x, int y) const;
    void set_pixel(int x, int y, Rgba colour);

    // All pixels, `width() * 4` bytes to a row, top row first.
    std::span<const std::uint8_t> bytes() const { return bytes_; }
    std::span<std::uint8_t> bytes() { return bytes_; }

    friend bool operator==(const RgbaImage&, const RgbaImage&) = default;

private:
    std::size_t offset(int x, int y) const {
        return (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4;
    }

    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> bytes_;
};

}  // namespace quorvel
