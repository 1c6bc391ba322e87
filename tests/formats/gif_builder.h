#pragma once

// Writes small GIF files (Qt cannot): a four-colour palette and 3-bit LZW
// codes with a clear code before every pixel, which keeps the encoder trivial.

#include <algorithm>
#include <cstdint>
#include <vector>

namespace quorvel::testing {

inline std::vector<std::uint8_t> gif_file(int width, int height, const std::vector<std::uint8_t>& indices) {
    std::vector<std::uint8_t> out{'G', 'I', 'F', '8', '9', 'a'};
    auto put16 = [&](int v) {
        out.push_back(static_cast<std::uint8_t>(v));
        out.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    put16(width);
    put16(height);
    out.insert(out.end(), {0x81, 0, 0});                                   // global table of 4 colours
    out.insert(out.end(), {255, 0, 0, 0, 0, 255, 0, 255, 0, 255, 255, 255});  // red, blue, green, white
    out.insert(out.end(), {0x21, 0xF9, 4, 0, 10, 0, 0, 0});               // graphic control: 100 ms
    out.push_back(0x2C);
    put16(0);
    put16(0);
    put16(width);
    put16(height);
    out.push_back(0);  // no local table
    out.push_back(2);  // LZW minimum code size
    std::vector<std::uint8_t> codes;
    unsigned bits = 0, filled = 0;
    auto put_code = [&](unsigned code) {
        bits |= code << filled;
        filled += 3;
        while (filled >= 8) {
            codes.push_back(static_cast<std::uint8_t>(bits));
            bits >>= 8;
            filled -= 8;
        }
    };
    for (std::uint8_t index : indices) {
        put_code(4);  // clear
        put_code(index);
    }
    put_code(5);  // end of information
    if (filled) codes.push_back(static_cast<std::uint8_t>(bits));
    for (std::size_t i = 0; i < codes.size(); i += 255) {
        const std::size_t length = std::min<std::size_t>(255, codes.size() - i);
        out.push_back(static_cast<std::uint8_t>(length));
        out.insert(out.end(), codes.begin() + static_cast<std::ptrdiff_t>(i),
                   codes.begin() + static_cast<std::ptrdiff_t>(i + length));
    }
    out.push_back(0);     // block terminator
    out.push_back(0x3B);  // trailer
    return out;
}

}  // namespace quorvel::testing
