#include "formats/image_completeness.h"

#include <optional>
#include <set>

namespace quorvel {

namespace {

// Tags and field types of a classic TIFF image file directory (IFD).
constexpr std::uint16_t StripOffsets = 273, StripByteCounts = 279, TileOffsets = 324, TileByteCounts = 325;
constexpr std::uint16_t TYPE_SHORT = 3, TYPE_LONG = 4;
constexpr std::size_t IFD_ENTRY_SIZE = 12;
// A chain longer than this is damage rather than pages; it also bounds the work.
constexpr std::size_t MAX_PAGES = 1u << 16;

// Numbers in the file's own byte order, bounds-checked.
class TiffReader {
public:
    TiffReader(std::span<const std::uint8_t> data, bool big_endian) : data_(data), big_endian_(big_endian) {}

    std::optional<std::uint32_t> number(std::size_t at, std::size_t width) const {
        if (at > data_.size() || width > data_.size() - at) return std::nullopt;
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < width; ++i) {
            const std::size_t byte = big_endian_ ? i : width - 1 - i;
            value = value << 8 | data_[at + byte];
        }
        return value;
    }
    std::size_t size() const { return data_.size(); }

private:
    std::span<const std::uint8_t> data_;
    bool big_endian_;
};

struct Entry {
    std::uint16_t type = 0;
    std::uint32_t count = 0;
    std::size_t values_at = 0;  // inline in the entry, or where its offset points
};

std::optional<Entry> find_entry(const TiffReader& in, std::size_t ifd, std::size_t entries, std::uint16_t tag) {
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

// Whether every block the offsets and byte counts name lies inside the file.
// A directory without them holds no image data of this kind.
bool blocks_are_whole(const TiffReader& in, std::size_t ifd, std::size_t entries, std::uint16_t offsets_tag,
                      std::uint16_t counts_tag) {
    const auto offsets = find_entry(in, ifd, entries, offsets_tag);
    const auto counts = find_entry(in, ifd, entries, counts_tag);
    if (!offsets && !counts) return true;
    if (!offsets || !counts || offsets->count != counts->count) return false;
    for (const Entry* entry : {&*offsets, &*counts}) {
        if (entry->type != TYPE_SHORT && entry->type != TYPE_LONG) return false;
    }
    const std::size_t offset_width = offsets->type == TYPE_SHORT ? 2 : 4;
    const std::size_t count_width = counts->type == TYPE_SHORT ? 2 : 4;
    for (std::uint32_t i = 0; i < offsets->count; ++i) {
        const auto offset = in.number(offsets->values_at + i * offset_width, offset_width);
        const auto length = in.number(counts->values_at + i * count_width, count_width);
        if (!offset || !length || std::uint64_t{*offset} + *length > in.size()) return false;
    }
    return true;
}

}  // namespace

TiffPages tiff_pages(std::span<const std::uint8_t> data) {
    TiffPages pages;
    if (data.size() < 8 || data[0] != data[1] || (data[0] != 'I' && data[0] != 'M')) return pages;
    const TiffReader in(data, data[0] == 'M');
    // Only classic TIFF is walked; BigTIFF (43) is left to its decoder.
    if (in.number(2, 2) != 42u) {
        pages.complete = true;
        return pages;
    }
    std::set<std::size_t> seen;
    std::optional<std::uint32_t> next = in.number(4, 4);
    while (next && *next != 0) {
        const std::size_t ifd = *next;
        if (!seen.insert(ifd).second || seen.size() > MAX_PAGES) return pages;
        const auto entries = in.number(ifd, 2);
        if (!entries) return pages;
        next = in.number(ifd + 2 + std::size_t{*entries} * IFD_ENTRY_SIZE, 4);
        if (!next) return pages;
        if (!blocks_are_whole(in, ifd, *entries, StripOffsets, StripByteCounts) ||
            !blocks_are_whole(in, ifd, *entries, TileOffsets, TileByteCounts)) {
            return pages;
        }
        ++pages.whole;
    }
    pages.complete = next.has_value() && pages.whole > 0;
    return pages;
}

}  // namespace quorvel
