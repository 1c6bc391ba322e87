#include "engine/formats/zlib_stream.h"

#include "engine/formats/deflate_tables.h"

#include <algorithm>
#include <array>

namespace quorvel::zlib {

namespace {

constexpr std::size_t WINDOW = 32768;
constexpr std::size_t MIN_MATCH = 3;
constexpr std::size_t MAX_MATCH = 258;
// How many earlier positions with the same hash are tried: enough for the
// long runs of equal pixels in icons, cheap on photographs.
constexpr int MAX_CHAIN = 16;
constexpr int HASH_BITS = 15;

class BitWriter {
public:
    explicit BitWriter(std::vector<std::uint8_t>& out) : out_(out) {}

    // Extra bits and header fields go least significant bit first.
    void put(std::uint32_t value, int count) {
        buffer_ |= value << filled_;
        filled_ += count;
        while (filled_ >= 8) {
            out_.push_back(static_cast<std::uint8_t>(buffer_));
            buffer_ >>= 8;
            filled_ -= 8;
        }
    }

    // Huffman codes go most significant bit first.
    void put_code(std::uint32_t code, int length) {
        std::uint32_t reversed = 0;
        for (int i = 0; i < length; ++i) reversed |= ((code >> i) & 1) << (length - 1 - i);
        put(reversed, length);
    }

    void flush() {
        if (filled_ > 0) out_.push_back(static_cast<std::uint8_t>(buffer_));
        buffer_ = 0;
        filled_ = 0;
    }

private:
    std::vector<std::uint8_t>& out_;
    std::uint32_t buffer_ = 0;
    int filled_ = 0;
};

// The fixed literal/length code of RFC 1951 section 3.2.6.
void put_literal_length(BitWriter& bits, unsigned symbol) {
    if (symbol < 144) {
        bits.put_code(0x30 + symbol, 8);
    } else if (symbol < 256) {
        bits.put_code(0x190 + symbol - 144, 9);
    } else if (symbol < 280) {
        bits.put_code(symbol - 256, 7);
    } else {
        bits.put_code(0xC0 + symbol - 280, 8);
    }
}

void put_match(BitWriter& bits, unsigned length, unsigned distance) {
    using namespace tables;
    const auto l = static_cast<unsigned>(std::upper_bound(LENGTH_BASE.begin(), LENGTH_BASE.end(), length) -
                                         LENGTH_BASE.begin() - 1);
    put_literal_length(bits, 257 + l);
    bits.put(length - LENGTH_BASE[l], LENGTH_EXTRA[l]);

    const auto d = static_cast<unsigned>(std::upper_bound(DISTANCE_BASE.begin(), DISTANCE_BASE.end(), distance) -
                                         DISTANCE_BASE.begin() - 1);
    bits.put_code(d, 5);
    bits.put(distance - DISTANCE_BASE[d], DISTANCE_EXTRA[d]);
}

unsigned hash_at(std::span<const std::uint8_t> data, std::size_t i) {
    const std::uint32_t v = data[i] | data[i + 1] << 8 | data[i + 2] << 16;
    return (v * 2654435761u) >> (32 - HASH_BITS);
}

}  // namespace

std::vector<std::uint8_t> compress(std::span<const std::uint8_t> data) {
    std::vector<std::uint8_t> out{0x78, 0x01};  // deflate, 32 KiB window, no dictionary
    BitWriter bits(out);
    bits.put(1, 1);  // the only block is the last
    bits.put(1, 2);  // fixed Huffman codes

    // head: the latest position per hash; previous: the one before it with
    // the same hash, indexed by position within the window.
    std::vector<std::int64_t> head(std::size_t{1} << HASH_BITS, -1);
    std::vector<std::int64_t> previous(WINDOW, -1);
    auto remember = [&](std::size_t i) {
        if (i + MIN_MATCH > data.size()) return;
        const unsigned h = hash_at(data, i);
        previous[i % WINDOW] = head[h];
        head[h] = static_cast<std::int64_t>(i);
    };

    std::size_t i = 0;
    while (i < data.size()) {
        std::size_t best_length = 0, best_distance = 0;
        if (i + MIN_MATCH <= data.size()) {
            const std::size_t limit = std::min(MAX_MATCH, data.size() - i);
            std::int64_t candidate = head[hash_at(data, i)];
            for (int tries = 0; candidate >= 0 && tries < MAX_CHAIN; ++tries) {
                const auto c = static_cast<std::size_t>(candidate);
                if (i - c > WINDOW) break;
                std::size_t length = 0;
                while (length < limit && data[c + length] == data[i + length]) ++length;
                if (length > best_length) {
                    best_length = length;
                    best_distance = i - c;
                    if (length == limit) break;
                }
                candidate = previous[c % WINDOW];
                if (candidate >= static_cast<std::int64_t>(c)) break;
            }
        }
        if (best_length >= MIN_MATCH) {
            put_match(bits, static_cast<unsigned>(best_length), static_cast<unsigned>(best_distance));
            for (std::size_t k = 0; k < best_length; ++k) remember(i + k);
            i += best_length;
        } else {
            put_literal_length(bits, data[i]);
            remember(i);
            ++i;
        }
    }
    put_literal_length(bits, 256);
    bits.flush();

    const std::uint32_t checksum = adler32(data);
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(checksum >> shift));
    return out;
}

}  // namespace quorvel::zlib
