#include "engine/formats/zlib_stream.h"

#include "engine/formats/deflate_tables.h"

#include <array>

namespace quorvel::zlib {

namespace {

constexpr int MAX_BITS = 15;
constexpr int LITERAL_LENGTH_CODES = 288;
constexpr int DISTANCE_CODES = 30;

using namespace tables;

struct Corrupt {
    const char* why;
};

// A canonical Huffman code as RFC 1951 defines it: how many codes of each
// length, and the symbols ordered by code.
struct Huffman {
    std::array<std::uint16_t, MAX_BITS + 1> count{};
    std::array<std::uint16_t, LITERAL_LENGTH_CODES> symbol{};

    Huffman(const std::uint8_t* lengths, int n) {
        for (int s = 0; s < n; ++s) ++count[lengths[s]];
        // An over-subscribed code would decode ambiguously.
        int left = 1;
        for (int len = 1; len <= MAX_BITS; ++len) {
            left = left * 2 - count[len];
            if (left < 0) throw Corrupt{"an over-subscribed Huffman code"};
        }
        std::array<std::uint16_t, MAX_BITS + 1> offset{};
        for (int len = 1; len < MAX_BITS; ++len) offset[len + 1] = static_cast<std::uint16_t>(offset[len] + count[len]);
        for (int s = 0; s < n; ++s) {
            if (lengths[s] != 0) symbol[offset[lengths[s]]++] = static_cast<std::uint16_t>(s);
        }
    }
};

class Inflater {
public:
    Inflater(std::span<const std::uint8_t> in, std::size_t max_output) : in_(in), max_output_(max_output) {}

    std::vector<std::uint8_t> run() {
        bool last = false;
        while (!last) {
            last = bits(1) == 1;
            switch (bits(2)) {
                case 0: stored(); break;
                case 1: fixed(); break;
                case 2: dynamic(); break;
                default: throw Corrupt{"an invalid block type"};
            }
        }
        return std::move(out_);
    }

    // Where the byte-aligned data after the deflate stream starts.
    std::size_t end() const { return position_; }

private:
    unsigned bits(int need) {
        std::uint32_t value = bit_buffer_;
        while (bit_count_ < need) {
            if (position_ >= in_.size()) throw Corrupt{"the compressed data ends early"};
            value |= static_cast<std::uint32_t>(in_[position_++]) << bit_count_;
            bit_count_ += 8;
        }
        bit_buffer_ = value >> need;
        bit_count_ -= need;
        return value & ((1u << need) - 1);
    }

    void emit(std::uint8_t byte) {
        if (out_.size() >= max_output_) throw Corrupt{"the data decompresses to more than expected"};
        out_.push_back(byte);
    }

    void stored() {
        bit_buffer_ = 0;
        bit_count_ = 0;
        if (in_.size() - position_ < 4) throw Corrupt{"the compressed data ends early"};
        const unsigned length = in_[position_] | in_[position_ + 1] << 8;
        const unsigned complement = in_[position_ + 2] | in_[position_ + 3] << 8;
        position_ += 4;
        if (length != (~complement & 0xFFFF)) throw Corrupt{"a stored block with a damaged length"};
        if (in_.size() - position_ < length) throw Corrupt{"the compressed data ends early"};
        for (unsigned i = 0; i < length; ++i) emit(in_[position_++]);
    }

    int decode(const Huffman& h) {
        int code = 0, first = 0, index = 0;
        for (int len = 1; len <= MAX_BITS; ++len) {
            code |= static_cast<int>(bits(1));
            const int count = h.count[static_cast<std::size_t>(len)];
            if (code - count < first) return h.symbol[static_cast<std::size_t>(index + (code - first))];
            index += count;
            first = (first + count) << 1;
            code <<= 1;
        }
        throw Corrupt{"a code that is not in the Huffman table"};
    }

    void codes(const Huffman& literals, const Huffman& distances) {
        for (;;) {
            const int symbol = decode(literals);
            if (symbol < 256) {
                emit(static_cast<std::uint8_t>(symbol));
            } else if (symbol == 256) {
                return;
            } else {
                const std::size_t l = static_cast<std::size_t>(symbol - 257);
                if (l >= LENGTH_BASE.size()) throw Corrupt{"an invalid length code"};
                const unsigned length = LENGTH_BASE[l] + bits(LENGTH_EXTRA[l]);
                const auto d = static_cast<std::size_t>(decode(distances));
                if (d >= DISTANCE_BASE.size()) throw Corrupt{"an invalid distance code"};
                const std::size_t distance = DISTANCE_BASE[d] + bits(DISTANCE_EXTRA[d]);
                if (distance > out_.size()) throw Corrupt{"a distance reaching before the start"};
                for (unsigned i = 0; i < length; ++i) emit(out_[out_.size() - distance]);
            }
        }
    }

    void fixed() {
        std::array<std::uint8_t, LITERAL_LENGTH_CODES> lengths{};
        for (int s = 0; s < LITERAL_LENGTH_CODES; ++s) lengths[static_cast<std::size_t>(s)] = s < 144 ? 8 : s < 256 ? 9 : s < 280 ? 7 : 8;
        const Huffman literals(lengths.data(), LITERAL_LENGTH_CODES);
        std::array<std::uint8_t, DISTANCE_CODES> distance_lengths{};
        distance_lengths.fill(5);
        const Huffman distances(distance_lengths.data(), DISTANCE_CODES);
        codes(literals, distances);
    }

    void dynamic() {
        static constexpr std::array<std::uint8_t, 19> ORDER{16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
        const unsigned literal_count = bits(5) + 257;
        const unsigned distance_count = bits(5) + 1;
        const unsigned code_length_count = bits(4) + 4;
        if (literal_count > 286 || distance_count > DISTANCE_CODES) throw Corrupt{"too many codes in a block"};

        std::array<std::uint8_t, 19> code_lengths{};
        for (unsigned i = 0; i < code_length_count; ++i) code_lengths[ORDER[i]] = static_cast<std::uint8_t>(bits(3));
        const Huffman length_code(code_lengths.data(), 19);

        std::array<std::uint8_t, LITERAL_LENGTH_CODES + DISTANCE_CODES> lengths{};
        unsigned index = 0;
        while (index < literal_count + distance_count) {
            const int symbol = decode(length_code);
            if (symbol < 16) {
                lengths[index++] = static_cast<std::uint8_t>(symbol);
                continue;
            }
            std::uint8_t value = 0;
            unsigned repeat = 0;
            if (symbol == 16) {
                if (index == 0) throw Corrupt{"a repeat with nothing to repeat"};
                value = lengths[index - 1];
                repeat = 3 + bits(2);
            } else {
                repeat = symbol == 17 ? 3 + bits(3) : 11 + bits(7);
            }
            if (index + repeat > literal_count + distance_count) throw Corrupt{"too many code lengths"};
            while (repeat-- > 0) lengths[index++] = value;
        }
        if (lengths[256] == 0) throw Corrupt{"a block without an end code"};
        const Huffman literals(lengths.data(), static_cast<int>(literal_count));
        const Huffman distances(lengths.data() + literal_count, static_cast<int>(distance_count));
        codes(literals, distances);
    }

    std::span<const std::uint8_t> in_;
    std::size_t max_output_;
    std::size_t position_ = 0;
    std::uint32_t bit_buffer_ = 0;
    int bit_count_ = 0;
    std::vector<std::uint8_t> out_;
};

}  // namespace

std::uint32_t crc32(std::span<const std::uint8_t> data, std::uint32_t crc) {
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    crc = ~crc;
    for (std::uint8_t byte : data) crc = table[(crc ^ byte) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

std::uint32_t adler32(std::span<const std::uint8_t> data) {
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t byte : data) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    return b << 16 | a;
}

Inflated decompress(std::span<const std::uint8_t> stream, std::size_t max_output) {
    if (stream.size() < 6) return {{}, "the compressed data is too short"};
    const unsigned cmf = stream[0], flg = stream[1];
    if ((cmf & 0x0F) != 8 || (cmf >> 4) > 7 || (cmf << 8 | flg) % 31 != 0 || (flg & 0x20)) {
        return {{}, "the compressed data does not start with a zlib header"};
    }
    try {
        Inflater inflater(stream.subspan(2), max_output);
        auto bytes = inflater.run();
        const std::size_t at = 2 + inflater.end();
        if (stream.size() - at < 4) return {{}, "the compressed data lacks its checksum"};
        const std::uint32_t expected = static_cast<std::uint32_t>(stream[at]) << 24 |
                                       static_cast<std::uint32_t>(stream[at + 1]) << 16 |
                                       static_cast<std::uint32_t>(stream[at + 2]) << 8 | stream[at + 3];
        if (adler32(bytes) != expected) return {{}, "the compressed data fails its checksum"};
        return {std::move(bytes), {}};
    } catch (const Corrupt& corrupt) {
        return {{}, std::string("the compressed data is damaged: ") + corrupt.why};
    }
}

}  // namespace quorvel::zlib
