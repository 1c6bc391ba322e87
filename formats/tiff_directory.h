#pragma once

// TIFF structures read from untrusted bytes: the TIFF files Qt's plug-in
// reads and the EXIF blocks of photographs, which are TIFF structures too.
// A header ("II" little-endian or "MM" big-endian, 42, the offset of the
// first image file directory) and directories (IFDs) of 12-byte entries.

#include "formats/byte_io.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace quorvel::tiff {

// Field types of a directory entry.
inline constexpr std::uint16_t TYPE_SHORT = 3, TYPE_LONG = 4;
inline constexpr std::size_t IFD_ENTRY_SIZE = 12;
inline constexpr std::uint32_t CLASSIC_TIFF = 42;

// A reader in the byte order the structure's first two bytes name, or
// nothing when they name none.
inline std::optional<bytes::OrderedReader> reader_for(std::span<const std::uint8_t> data) {
    if (data.size() < 8 || data[0] != data[1] || (data[0] != 'I' && data[0] != 'M')) return std::nullopt;
    return bytes::OrderedReader(data, data[0] == 'M' ? bytes::ByteOrder::big : bytes::ByteOrder::little);
}

struct Entry {
    std::uint16_t type = 0;
    std::uint32_t count = 0;
    std::size_t values_at = 0;  // inline in the entry, or where its offset points
};

// The entry of `tag` among the `entries` of the directory at `ifd`.
inline std::optional<Entry> find_entry(const bytes::OrderedReader& in, std::size_t ifd, std::size_t entries,
                                       std::uint16_t tag) {
    for (std::size_t i = 0; i < entries; ++i) {
        const std::size_t at = ifd + 2 + i * IFD_ENTRY_SIZE;
        if (in.number(at, 2) != tag) continue;
        const auto type = in.number(at + 2, 2), count = in.number(at + 4, 4), offset = in.number(at + 8, 4);
        if (!type || !count || !offset) return std::nullopt;
        const std::uint64_t bytes = std::uint64_t{*count} * (*type == TYPE_SHORT ? 2 : 4);
        return Entry{static_cast<std::uint16_t>(*type), *count, bytes <= 4 ? at + 8 : std::size_t{*offset}};
    }
    return std::nullopt;
}

}  // namespace quorvel::tiff
