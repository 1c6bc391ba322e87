#pragma once

// The pixels of a device-independent bitmap, the picture of a BMP file and
// of every bitmap image in an icon or cursor file: rows of 1 to 32 bits a
// pixel through a palette or colour masks. One decoder for all three, so
// they draw any bitmap alike; what surrounds the pixels (a BMP's file header
// and run-length streams, an icon's AND mask) stays with its format.

#include "formats/box_reduction.h"
#include "formats/rgba_image.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace quorvel::dib {

// One colour mask, and how its value widens to 8 bits: to the nearest.
struct Channel {
    std::uint32_t mask = 0;
    int shift = 0;
    std::uint64_t max = 0;  // the value of every mask bit set; 0 for no mask

    std::uint8_t from(std::uint32_t pixel) const {
        if (max == 0) return 0;
        const std::uint64_t value = (pixel & mask) >> shift;
        return static_cast<std::uint8_t>((value * 255 + max / 2) / max);
    }
};

// The channel of `mask`, or nothing when its bits have a gap between them.
std::optional<Channel> channel_for(std::uint32_t mask);

// How stored pixels become colours: the palette of a bitmap of 8 bits a pixel
// or fewer, the masks of the deeper ones.
struct Colours {
    std::vector<Rgba> palette;
    Channel red, green, blue, alpha;
};

// The masks of an uncompressed bitmap (BI_RGB) of 16, 24 or 32 bits a pixel:
// 5-5-5 for 16, the bytes B, G, R for 24 and 32; the fourth byte of a 32-bit
// pixel is alpha where `fourth_byte_alpha` (icons and cursors), else padding.
Colours plain_masks(std::uint32_t bit_count, bool fourth_byte_alpha);

// A palette of `entries` entries of B, G, R and, unless `triples`, a fourth
// byte no one reads; opaque.
std::vector<Rgba> read_palette(std::span<const std::uint8_t> table, bool triples);

// The colour palette entry `index` gives. A pixel naming an entry past the
// palette, which a header that counts fewer colours than its pixels use
// gives, is black, as the system draws it: one policy for every bitmap.
inline Rgba palette_colour(const std::vector<Rgba>& palette, std::uint32_t index) {
    return index < palette.size() ? palette[index] : Rgba{0, 0, 0, 255};
}

// Uncompressed rows, each `row_bytes` long (padded to four bytes), stored
// from the bottom row up unless `top_down`.
struct Rows {
    std::span<const std::uint8_t> pixels;  // at least row_bytes x height
    std::size_t row_bytes = 0;
    std::size_t width = 0;
    std::size_t height = 0;
    bool top_down = false;
    std::uint32_t bit_count = 0;  // 1, 4, 8, 16, 24 or 32
};

// The rows into `reduce`, top row first, whichever way they are stored, in
// pieces, so neither the stored image nor one of its rows is held whole
// (a strip can be millions of pixels wide).
void decode_rows(const Rows& rows, const Colours& colours, BoxReduction& reduce);

}  // namespace quorvel::dib
