#pragma once

// The zlib stream (RFC 1950 around RFC 1951 deflate) that PNG images use, in
// both directions, and the CRC-32 of their chunks: zlib's own, behind a
// bound on the output that zlib leaves to its callers.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace quorvel::zlib {

std::uint32_t crc32(std::span<const std::uint8_t> data, std::uint32_t crc = 0);

struct Inflated {
    std::vector<std::uint8_t> bytes;
    std::string error;  // empty on success
    bool ok() const { return error.empty(); }
};

// Decodes a whole zlib stream. A stream that would give more than
// `max_output` bytes is refused as soon as it passes that size, and the
// output grows only as the stream really fills it, so a few bytes that
// claim gigabytes cost no more memory than the caller expects.
Inflated decompress(std::span<const std::uint8_t> stream, std::size_t max_output);

// How hard compress() works: for the smallest stream, or for speed, which
// costs a few per cent in size and takes a fraction of the time.
enum class Effort { smallest, fastest };

std::vector<std::uint8_t> compress(std::span<const std::uint8_t> data, Effort effort = Effort::smallest);

}  // namespace quorvel::zlib
