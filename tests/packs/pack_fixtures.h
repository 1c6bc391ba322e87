#pragma once

// Cursor pack contents for the pack tests: real cursor files from the
// project's writers, and .inf text in the encodings packs come in.

#include "formats/ani_writer.h"
#include "formats/cur_writer.h"
#include "engine/packs/pack_source.h"
#include "formats/icon_container.h"
#include "tests/formats/png_builder.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::testing {

inline std::vector<std::uint8_t> bytes_of(std::string_view text) { return {text.begin(), text.end()}; }

inline std::vector<std::uint8_t> cur_bytes(std::uint8_t shade = 1) {
    return encode_cur(RgbaImage(32, 32, {shade, 2, 3, 255}), 1, 2).bytes;
}

inline std::vector<std::uint8_t> ani_bytes() {
    const std::vector<std::vector<std::uint8_t>> frames{cur_bytes(1), cur_bytes(2)};
    return encode_ani(frames, 6);
}

// A cursor whose structure holds together but whose PNG image stops a row
// short of its pixels: only decoding it whole finds the fault.
inline std::vector<std::uint8_t> short_png_cur_bytes() {
    const auto png = png_file({64, 64, 8, 6, 0, std::vector<std::uint8_t>(63 * (1 + 64 * 4), 0)});
    return icon_container::encode(icon_container::TYPE_CURSOR, {{64, 64, 1, 1, png}});
}

// UTF-8 text as UTF-16 with a byte order mark; enough of UTF-8 for the
// tests' text (the Basic Multilingual Plane).
inline std::vector<std::uint8_t> utf16_of(std::string_view text, bool big_endian) {
    std::vector<std::uint8_t> out = big_endian ? std::vector<std::uint8_t>{0xFE, 0xFF} : std::vector<std::uint8_t>{0xFF, 0xFE};
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<std::uint8_t>(text[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : 3;
        std::uint32_t unit = length == 1 ? lead : length == 2 ? lead & 0x1F : lead & 0x0F;
        for (std::size_t k = 1; k < length; ++k) unit = unit << 6 | (static_cast<std::uint8_t>(text[i + k]) & 0x3F);
        i += length;
        const auto high = static_cast<std::uint8_t>(unit >> 8), low = static_cast<std::uint8_t>(unit);
        out.push_back(big_endian ? high : low);
        out.push_back(big_endian ? low : high);
    }
    return out;
}

}  // namespace quorvel::testing
