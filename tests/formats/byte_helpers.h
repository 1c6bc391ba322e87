#pragma once

// Small helpers for tests that check files byte by byte.

#include "formats/outcome.h"
#include "formats/rgba_image.h"

#include <cstdint>
#include <ostream>
#include <span>
#include <string>
#include <vector>

namespace quorvel::testing {

inline std::uint32_t u32_at(std::span<const std::uint8_t> data, std::size_t offset) {
    return static_cast<std::uint32_t>(data[offset]) | static_cast<std::uint32_t>(data[offset + 1]) << 8 |
           static_cast<std::uint32_t>(data[offset + 2]) << 16 | static_cast<std::uint32_t>(data[offset + 3]) << 24;
}

inline std::uint16_t u16_at(std::span<const std::uint8_t> data, std::size_t offset) {
    return static_cast<std::uint16_t>(data[offset] | data[offset + 1] << 8);
}

inline std::string text_at(std::span<const std::uint8_t> data, std::size_t offset, std::size_t length) {
    return {data.begin() + static_cast<std::ptrdiff_t>(offset),
            data.begin() + static_cast<std::ptrdiff_t>(offset + length)};
}

// A file a reader must refuse, and the kind of failure it must give.
struct Refusal {
    const char* name;
    std::vector<std::uint8_t> file;
    FailureKind kind;
};

// A fingerprint of a whole file, to pin output that must not change by a
// single byte without spelling out thousands of them (64-bit FNV-1a).
inline std::uint64_t fingerprint(std::span<const std::uint8_t> data) {
    std::uint64_t hash = 0xcbf29ce484222325u;
    for (const std::uint8_t byte : data) hash = (hash ^ byte) * 0x100000001b3u;
    return hash;
}

// An image whose every pixel differs from its neighbours, so any misplaced
// row, column or channel shows.
inline RgbaImage gradient_image(int width, int height) {
    RgbaImage image(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.set_pixel(x, y, {static_cast<std::uint8_t>(x * 7 + 1), static_cast<std::uint8_t>(y * 5 + 2),
                                   static_cast<std::uint8_t>(x ^ y), static_cast<std::uint8_t>((x * 8 + y) & 0xFF)});
        }
    }
    return image;
}

}  // namespace quorvel::testing

namespace quorvel {

// Lets a failed comparison show where two images part.
inline void PrintTo(const RgbaImage& image, std::ostream* out) {
    *out << image.width() << "x" << image.height();
    const auto bytes = image.bytes();
    for (std::size_t i = 0; i < bytes.size() && i < 16; i += 4) {
        *out << (i ? " " : " [") << int(bytes[i]) << "," << int(bytes[i + 1]) << "," << int(bytes[i + 2]) << ","
             << int(bytes[i + 3]);
    }
    *out << (bytes.empty() ? "" : " ...]");
}

inline void PrintTo(const Rgba& p, std::ostream* out) {
    *out << "(" << int(p.r) << ", " << int(p.g) << ", " << int(p.b) << ", " << int(p.a) << ")";
}

}  // namespace quorvel
