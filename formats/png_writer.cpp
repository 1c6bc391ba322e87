/*
 * Turns an RGBA image into a complete PNG held in memory. encode_png filters the pixels row by row
 * into one buffer, compresses that buffer whole and sends it as a single IDAT chunk between IHDR
 * and IEND. put_chunk frames each of the three, with its numbers in PNG's big-endian order.
 */
#include "formats/png.h"

#include "formats/zlib_stream.h"

#include <algorithm>
#include <string_view>

namespace quorvel {

namespace {

void put_big_endian(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void put_chunk(std::vector<std::uint8_t>& out, std::string_view type, std::span<const std::uint8_t> body) {
    put_big_endian(out, static_cast<std::uint32_t>(body.size()));
    // An index rather than an iterator, because the inserts below may reallocate `out`. The CRC
    // covers the type and the body but not the length, so it starts here.
    const std::size_t type_at = out.size();
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), body.begin(), body.end());
    put_big_endian(out, zlib::crc32(std::span(out).subspan(type_at)));
}

}  // namespace

std::vector<std::uint8_t> encode_png(const RgbaImage& image, bool fast) {
    const auto width = static_cast<std::size_t>(image.width());
    const auto height = static_cast<std::size_t>(image.height());
    const std::size_t row_bytes = width * 4;
    const auto pixels = image.bytes();

    // Each row is sent with the "Up" filter when that makes its bytes
    // smaller in sum, a cheap guess that suits icon artwork well.
    std::vector<std::uint8_t> raw(height * (row_bytes + 1));
    for (std::size_t y = 0; y < height; ++y) {
        const std::uint8_t* row = pixels.data() + y * row_bytes;
        const std::uint8_t* above = y > 0 ? row - row_bytes : nullptr;
        std::uint8_t* out = raw.data() + y * (row_bytes + 1);
        long plain = 0, up = 0;
        // The top row has none above it: the loop is skipped, both sums stay 0 and the row goes
        // out unfiltered.
        for (std::size_t i = 0; above && i < row_bytes; ++i) {
            // A byte counts by its distance from zero modulo 256, so small steps down weigh as
            // little as small steps up: 100 under 103 gives a delta of 253, which counts as 3.
            plain += row[i] < 128 ? row[i] : 256 - row[i];
            const auto delta = static_cast<std::uint8_t>(row[i] - above[i]);
            up += delta < 128 ? delta : 256 - delta;
        }
        const bool use_up = above && up < plain;
        // The filter type that leads each row: 2 is Up, 0 is None.
        out[0] = use_up ? 2 : 0;
        if (use_up) {
            for (std::size_t i = 0; i < row_bytes; ++i) out[i + 1] = static_cast<std::uint8_t>(row[i] - above[i]);
        } else {
            std::copy_n(row, row_bytes, out + 1);
        }
    }

    std::vector<std::uint8_t> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    put_big_endian(header, static_cast<std::uint32_t>(width));
    put_big_endian(header, static_cast<std::uint32_t>(height));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA, deflate, adaptive filters, no interlace
    put_chunk(out, "IHDR", header);
    put_chunk(out, "IDAT", zlib::compress(raw, fast ? zlib::Effort::fastest : zlib::Effort::smallest));
    put_chunk(out, "IEND", {});
    return out;
}

}  // namespace quorvel
