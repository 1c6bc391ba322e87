/*
 * Packs finished cursor files into one animated cursor in memory, each file's bytes copied
 * unchanged as a frame. A chunk states its size ahead of its contents, so the sizes are added up
 * first and the output is then appended in a single pass. The overload with one rate repeats it
 * for each file and hands over to the other.
 */
#include "formats/ani_writer.h"

#include "formats/byte_io.h"

#include <algorithm>
#include <cassert>

namespace quorvel {

namespace {

constexpr std::uint32_t ANIHEADER_SIZE = 36;  // cbSize
constexpr std::uint32_t AF_ICON = 1;          // frames are icon/cursor files, not raw bitmaps
constexpr std::size_t CHUNK_HEADER_SIZE = 8;

std::size_t padded(std::size_t size) { return size + (size & 1); }

void put_chunk_header(std::vector<std::uint8_t>& out, std::string_view id, std::size_t size) {
    bytes::put_fourcc(out, id);
    bytes::put_u32(out, static_cast<std::uint32_t>(size));
}

}  // namespace

std::uint32_t jiffies_from_milliseconds(std::uint32_t milliseconds) {
    // Adding 500 before the division rounds to nearest: 100 ms gives 6500 / 1000 = 6, and 8 ms
    // gives 0, which the next line raises to 1. The product is 64-bit because a large argument
    // times 60 passes 32 bits.
    const std::uint64_t rounded = (std::uint64_t{milliseconds} * 60 + 500) / 1000;
    return static_cast<std::uint32_t>(std::max<std::uint64_t>(rounded, 1));
}

std::vector<std::uint8_t> encode_ani(std::span<const std::vector<std::uint8_t>> cursor_files,
                                     std::uint32_t rate_jiffies) {
    const std::vector<std::uint32_t> rates(cursor_files.size(), rate_jiffies);
    return encode_ani(cursor_files, rates);
}

std::vector<std::uint8_t> encode_ani(std::span<const std::vector<std::uint8_t>> cursor_files,
                                     std::span<const std::uint32_t> rates_jiffies) {
    // The rate chunk's size comes from the number of files but its entries from the rates, so the
    // two counts must match.
    assert(rates_jiffies.size() == cursor_files.size());
    const auto n = static_cast<std::uint32_t>(cursor_files.size());
    std::size_t list_size = 4;  // "fram"
    for (const auto& file : cursor_files) list_size += CHUNK_HEADER_SIZE + padded(file.size());
    // Counts what follows the RIFF chunk's own 8-byte header. Files of 7 and 10 bytes give a list
    // of 4 + 16 + 18 = 38 and 110 here.
    const std::size_t riff_size = 4 + CHUNK_HEADER_SIZE + ANIHEADER_SIZE + CHUNK_HEADER_SIZE + 4 * std::size_t{n} +
                                  CHUNK_HEADER_SIZE + list_size;

    std::vector<std::uint8_t> out;
    out.reserve(CHUNK_HEADER_SIZE + riff_size);
    put_chunk_header(out, "RIFF", riff_size);
    bytes::put_fourcc(out, "ACON");

    put_chunk_header(out, "anih", ANIHEADER_SIZE);
    bytes::put_u32(out, ANIHEADER_SIZE);  // cbSize
    bytes::put_u32(out, n);               // nFrames
    bytes::put_u32(out, n);               // nSteps: each frame once, in order
    bytes::put_u32(out, 0);               // iWidth, iHeight, iBitCount, nPlanes: taken from the frames
    bytes::put_u32(out, 0);
    bytes::put_u32(out, 0);
    bytes::put_u32(out, 0);
    bytes::put_u32(out, n == 0 ? 1 : std::max<std::uint32_t>(rates_jiffies[0], 1));  // iDispRate, jiffies
    bytes::put_u32(out, AF_ICON);         // bfAttributes

    put_chunk_header(out, "rate", 4 * std::size_t{n});
    for (const std::uint32_t rate : rates_jiffies) bytes::put_u32(out, std::max<std::uint32_t>(rate, 1));

    put_chunk_header(out, "LIST", list_size);
    bytes::put_fourcc(out, "fram");
    for (const auto& file : cursor_files) {
        put_chunk_header(out, "icon", file.size());
        bytes::put_bytes(out, file);
        // The chunk's stated size leaves this pad byte out, while list_size counts it.
        if (file.size() & 1) out.push_back(0);
    }
    return out;
}

}  // namespace quorvel
