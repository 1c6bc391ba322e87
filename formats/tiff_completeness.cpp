#include "formats/image_completeness.h"

#include "formats/tiff_directory.h"

#include <optional>
#include <set>

namespace quorvel {

namespace {

using tiff::Entry;
using tiff::find_entry;
using tiff::IFD_ENTRY_SIZE;
using tiff::TYPE_LONG;
using tiff::TYPE_SHORT;
using TiffReader = bytes::OrderedReader;

// Tags of a classic TIFF image file directory (IFD).
constexpr std::uint16_t StripOffsets = 273, StripByteCounts = 279, TileOffsets = 324, TileByteCounts = 325;
// A chain longer than this is damage rather than pages; it also bounds the work.
constexpr std::size_t MAX_PAGES = 1u << 16;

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
    const std::optional<TiffReader> header = tiff::reader_for(data);
    if (!header) return pages;
    const TiffReader& in = *header;
    // Only classic TIFF is walked; BigTIFF (43) is left to its decoder.
    if (in.number(2, 2) != tiff::CLASSIC_TIFF) {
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
