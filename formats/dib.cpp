/*
 * Converts uncompressed bitmap rows to RGBA and feeds them, top row first, to a BoxReduction. A
 * caller prepares a Colours, with masks from plain_masks or channel_for and a palette from
 * read_palette, and passes it with a Rows to decode_rows. Nothing here checks that the pixel span
 * covers all rows; the caller must have done that.
 */
#include "formats/dib.h"

#include <algorithm>
#include <bit>

namespace quorvel::dib {

namespace {

// Rows are converted and handed on this many pixels at a time.
constexpr std::size_t PIECE_PIXELS = 4096;

void put(std::uint8_t* at, Rgba colour) {
    at[0] = colour.r;
    at[1] = colour.g;
    at[2] = colour.b;
    at[3] = colour.a;
}

}  // namespace

std::optional<Channel> channel_for(std::uint32_t mask) {
    // Has to return early: a zero mask has 32 trailing zeros, and shifting by 32 is undefined.
    if (mask == 0) return Channel{};
    const int shift = std::countr_zero(mask);
    const std::uint32_t value = mask >> shift;
    // Adding 1 to an unbroken run of ones clears them all: 0x1F & 0x20 is 0, but 0x5 & 0x6 is 0x4.
    if ((value & (value + 1)) != 0) return std::nullopt;  // a gap between its bits
    return Channel{mask, shift, value};
}

Colours plain_masks(std::uint32_t bit_count, bool fourth_byte_alpha) {
    const bool sixteen = bit_count == 16;
    Colours colours;
    // These constant masks have no gaps, so the dereferences cannot fail.
    colours.red = *channel_for(sixteen ? 0x7C00 : 0xFF0000);
    colours.green = *channel_for(sixteen ? 0x03E0 : 0x00FF00);
    colours.blue = *channel_for(sixteen ? 0x001F : 0x0000FF);
    if (bit_count == 32 && fourth_byte_alpha) colours.alpha = *channel_for(0xFF000000);
    return colours;
}

std::vector<Rgba> read_palette(std::span<const std::uint8_t> table, bool triples) {
    const std::size_t entry_size = triples ? 3 : 4;
    std::vector<Rgba> palette;
    palette.reserve(table.size() / entry_size);
    // An incomplete entry at the end of the table is dropped.
    for (std::size_t i = 0; i + entry_size <= table.size(); i += entry_size) {
        palette.push_back({table[i + 2], table[i + 1], table[i], 255});
    }
    return palette;
}

void decode_rows(const Rows& rows, const Colours& colours, BoxReduction& reduce) {
    const std::uint32_t bits = rows.bit_count;
    // Bytes in the order B, G, R (and alpha or padding): the masks would give
    // the same, one shift at a time.
    const bool plain_bytes = (bits == 24 || bits == 32) && colours.red.mask == 0xFF0000 &&
                             colours.green.mask == 0x00FF00 && colours.blue.mask == 0x0000FF &&
                             (colours.alpha.mask == 0 || colours.alpha.mask == 0xFF000000);
    const bool byte_alpha = plain_bytes && colours.alpha.mask != 0;
    std::vector<std::uint8_t> piece(std::min(rows.width, PIECE_PIXELS) * 4);
    for (std::size_t y = 0; y < rows.height; ++y) {
        const std::size_t stored = rows.top_down ? y : rows.height - 1 - y;
        const auto row = rows.pixels.subspan(stored * rows.row_bytes, rows.row_bytes);
        for (std::size_t start = 0; start < rows.width; start += PIECE_PIXELS) {
            const std::size_t end = std::min(rows.width, start + PIECE_PIXELS);
            std::uint8_t* out = piece.data();
            for (std::size_t x = start; x < end; ++x, out += 4) {
                if (plain_bytes) {
                    const std::size_t size = bits / 8;
                    const std::uint8_t* p = row.data() + x * size;
                    put(out, {p[2], p[1], p[0], byte_alpha ? p[3] : std::uint8_t{255}});
                } else if (bits <= 8) {
                    const std::size_t bit = x * bits;
                    // The leftmost pixel sits in the highest bits: at 4 bits, x = 2 shifts byte 1
                    // by 4 and x = 3 shifts it by 0.
                    const std::uint32_t index = (row[bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
                    put(out, palette_colour(colours.palette, index));
                } else {
                    const std::size_t size = bits / 8;
                    std::uint32_t value = 0;
                    // Little-endian: the bytes 1F 7C become 0x7C1F.
                    for (std::size_t i = 0; i < size; ++i) value |= std::uint32_t{row[x * size + i]} << (8 * i);
                    // Without an alpha mask from() would give 0, hence the explicit opaque value.
                    put(out, {colours.red.from(value), colours.green.from(value), colours.blue.from(value),
                              colours.alpha.max ? colours.alpha.from(value) : std::uint8_t{255}});
                }
            }
            // A row 5000 pixels wide arrives as pieces of 4096 and 904, left to right.
            reduce.add_pixels(piece.data(), static_cast<int>(end - start));
        }
    }
}

}  // namespace quorvel::dib
