#pragma once

// Explicit little-endian access to byte buffers, the only way the encoders and
// the reader touch multi-byte numbers: no struct overlays, no host byte order.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace quorvel::bytes {

inline void put_u8(std::vector<std::uint8_t>& out, std::uint8_t value) { out.push_back(value); }

inline void put_u16(std::vector<std::uint8_t>& out, std::uint16_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

inline void put_u32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

inline void put_i32(std::vector<std::uint8_t>& out, std::int32_t value) {
    put_u32(out, static_cast<std::uint32_t>(value));
}

// A four-character code such as "RIFF", as its ASCII bytes.
inline void put_fourcc(std::vector<std::uint8_t>& out, std::string_view code) {
    out.insert(out.end(), code.begin(), code.end());
}

inline void put_bytes(std::vector<std::uint8_t>& out, std::span<const std::uint8_t> data) {
    out.insert(out.end(), data.begin(), data.end());
}

// Reads little-endian numbers at given offsets of an untrusted buffer. Every
// read is bounds-checked and answers nothing when it would run past the end.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> data) : data_(data) {}

    std::size_t size() const { return data_.size(); }
    bool has(std::size_t offset, std::size_t length) const {
        return offset <= data_.size() && length <= data_.size() - offset;
    }

    std::optional<std::uint8_t> u8(std::size_t offset) const {
        if (!has(offset, 1)) return std::nullopt;
        return data_[offset];
    }
    std::optional<std::uint16_t> u16(std::size_t offset) const {
        if (!has(offset, 2)) return std::nullopt;
        return static_cast<std::uint16_t>(data_[offset] | data_[offset + 1] << 8);
    }
    std::optional<std::uint32_t> u32(std::size_t offset) const {
        if (!has(offset, 4)) return std::nullopt;
        return static_cast<std::uint32_t>(data_[offset]) | static_cast<std::uint32_t>(data_[offset + 1]) << 8 |
               static_cast<std::uint32_t>(data_[offset + 2]) << 16 |
               static_cast<std::uint32_t>(data_[offset + 3]) << 24;
    }
    bool fourcc_is(std::size_t offset, std::string_view code) const {
        if (!has(offset, code.size())) return false;
        return std::equal(code.begin(), code.end(), data_.begin() + static_cast<std::ptrdiff_t>(offset));
    }
    // The `length` bytes at `offset`, or nothing when they are not all there.
    std::optional<std::span<const std::uint8_t>> slice(std::size_t offset, std::size_t length) const {
        if (!has(offset, length)) return std::nullopt;
        return data_.subspan(offset, length);
    }

private:
    std::span<const std::uint8_t> data_;
};

// Numbers of one to four bytes in a byte order chosen at run time, as TIFF
// structures store them (and big-endian, as PNG and JPEG do), bounds-checked
// like Reader's, whose other reads it shares.
enum class ByteOrder { little, big };

class OrderedReader : private Reader {
public:
    OrderedReader(std::span<const std::uint8_t> data, ByteOrder order) : Reader(data), order_(order) {}

    using Reader::fourcc_is;
    using Reader::has;
    using Reader::size;
    using Reader::slice;

    std::optional<std::uint32_t> number(std::size_t offset, std::size_t width) const {
        const auto bytes = slice(offset, width);
        if (!bytes || width > 4) return std::nullopt;
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < width; ++i) value = value << 8 | (*bytes)[order_ == ByteOrder::big ? i : width - 1 - i];
        return value;
    }

private:
    ByteOrder order_;
};

}  // namespace quorvel::bytes
