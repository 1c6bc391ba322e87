#pragma once

// Writes uncompressed 8-bit grey TIFF files of several pages, in either byte
// order: each page's pixels, then its image file directory, chained in
// order; every page with the given Orientation (274) when it is not 0.

#include <cstdint>
#include <vector>

namespace quorvel::testing {

inline std::vector<std::uint8_t> tiff_file(int pages, int width, int height, bool big_endian = false,
                                           std::uint16_t orientation = 0) {
    std::vector<std::uint8_t> out;
    auto put = [&](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            const int shift = big_endian ? (bytes - 1 - i) * 8 : i * 8;
            out.push_back(static_cast<std::uint8_t>(value >> shift));
        }
    };
    constexpr std::uint16_t SHORT = 3, LONG = 4;
    auto entry = [&](std::uint16_t tag, std::uint16_t type, std::uint32_t value) {
        put(tag, 2);
        put(type, 2);
        put(1, 4);
        put(value, type == SHORT ? 2 : 4);
        if (type == SHORT) put(0, 2);  // a short value sits at the start of the four bytes
    };
    out = {static_cast<std::uint8_t>(big_endian ? 'M' : 'I'), static_cast<std::uint8_t>(big_endian ? 'M' : 'I')};
    put(42, 2);
    const auto pixel_bytes = static_cast<std::uint32_t>(width * height);
    const std::uint32_t entries = orientation == 0 ? 9 : 10;
    put(8 + pixel_bytes, 4);  // the first directory follows the first page's pixels
    for (int page = 0; page < pages; ++page) {
        const auto pixels_at = static_cast<std::uint32_t>(out.size());
        for (std::uint32_t i = 0; i < pixel_bytes; ++i) out.push_back(static_cast<std::uint8_t>(i * 7 + page * 40));
        put(entries, 2);
        entry(256, SHORT, static_cast<std::uint32_t>(width));   // ImageWidth
        entry(257, SHORT, static_cast<std::uint32_t>(height));  // ImageLength
        entry(258, SHORT, 8);                                   // BitsPerSample
        entry(259, SHORT, 1);                                   // Compression: none
        entry(262, SHORT, 1);                                   // PhotometricInterpretation: black is zero
        entry(273, LONG, pixels_at);                            // StripOffsets
        if (orientation != 0) entry(274, SHORT, orientation);   // Orientation
        entry(277, SHORT, 1);                                   // SamplesPerPixel
        entry(278, SHORT, static_cast<std::uint32_t>(height));  // RowsPerStrip
        entry(279, LONG, pixel_bytes);                          // StripByteCounts
        const bool last = page == pages - 1;
        put(last ? 0 : static_cast<std::uint32_t>(out.size()) + 4 + pixel_bytes, 4);
    }
    return out;
}

}  // namespace quorvel::testing
