#pragma once

// Builds PNG files of any colour type from raw rows, for tests that need
// images the program's own writer never makes.

#include "formats/zlib_stream.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorvel::testing {

struct PngParts {
    std::uint32_t width, height;
    std::uint8_t depth, colour, interlace = 0;
    std::vector<std::uint8_t> raw;  // filtered rows, each with its filter byte
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> extra{};  // chunks before the pixels
};

inline void put_be(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

inline void put_png_chunk(std::vector<std::uint8_t>& out, std::string_view type, const std::vector<std::uint8_t>& body) {
    put_be(out, static_cast<std::uint32_t>(body.size()));
    std::vector<std::uint8_t> typed(type.begin(), type.end());
    typed.insert(typed.end(), body.begin(), body.end());
    out.insert(out.end(), typed.begin(), typed.end());
    put_be(out, zlib::crc32(typed));
}

inline std::vector<std::uint8_t> png_file(const PngParts& parts) {
    std::vector<std::uint8_t> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    put_be(header, parts.width);
    put_be(header, parts.height);
    header.insert(header.end(), {parts.depth, parts.colour, 0, 0, parts.interlace});
    put_png_chunk(out, "IHDR", header);
    for (const auto& [type, body] : parts.extra) put_png_chunk(out, type, body);
    put_png_chunk(out, "IDAT", zlib::compress(parts.raw));
    put_png_chunk(out, "IEND", {});
    return out;
}

}  // namespace quorvel::testing
