#pragma once

// The zlib stream (RFC 1950 around RFC 1951 deflate) that PNG images use, in
// both directions, with the two checksums PNG needs.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace quorvel::zlib {

std::uint32_t crc32(std::span<const std::uint8_t> data, std::uint32_t crc = 0);
std::uint32_t adler32(std::span<const std::uint8_t> data);

struct Inflated {
    std::vector<std::uint8_t> bytes;
    std::string error;  // empty on success
    bool ok() const { return error.empty(); }
};

// Decodes a whole zlib stream. A stream that would give more than
// `max_output` bytes is refused as soon as it passes that size, so the
// output never grows beyond what the caller expects.
Inflated decompress(std::span<const std::uint8_t> stream, std::size_t max_output);

// Encodes `data` as a zlib stream: LZ77 matches with the fixed Huffman codes,
// small and quick for the images the program writes.
std::vector<std::uint8_t> compress(std::span<const std::uint8_t> data);

}  // namespace quorvel::zlib
