#include "formats/exif_orientation.h"

#include "formats/byte_io.h"
#include "formats/tiff_directory.h"

#include <algorithm>
#include <array>
#include <optional>

namespace quorvel {

namespace {

using bytes::ByteOrder;
using bytes::OrderedReader;
using Bytes = std::span<const std::uint8_t>;

constexpr std::uint16_t ORIENTATION_TAG = 0x0112;
// What starts a JPEG's EXIF segment; some writers put it before a PNG's or a
// WebP's block too, where the format has the TIFF header come first.
constexpr std::array<std::uint8_t, 6> EXIF_PREFIX{'E', 'x', 'i', 'f', 0, 0};

bool has_exif_prefix(Bytes block) {
    return block.size() >= EXIF_PREFIX.size() && std::equal(EXIF_PREFIX.begin(), EXIF_PREFIX.end(), block.begin());
}

Bytes without_exif_prefix(Bytes block) { return has_exif_prefix(block) ? block.subspan(EXIF_PREFIX.size()) : block; }

// The Orientation entry of the first directory of a TIFF structure: one
// SHORT, held in the entry itself.
Orientation from_tiff(Bytes tiff) {
    const std::optional<OrderedReader> in = tiff::reader_for(tiff);
    if (!in || in->number(2, 2) != tiff::CLASSIC_TIFF) return Orientation::top_left;
    const auto ifd = in->number(4, 4);
    const auto entries = ifd ? in->number(*ifd, 2) : std::nullopt;
    // A directory that claims more entries than the block holds is damaged.
    if (!entries || !in->has(*ifd + 2, *entries * tiff::IFD_ENTRY_SIZE)) return Orientation::top_left;
    const auto entry = tiff::find_entry(*in, *ifd, *entries, ORIENTATION_TAG);
    if (!entry || entry->type != tiff::TYPE_SHORT || entry->count != 1) return Orientation::top_left;
    const auto value = in->number(entry->values_at, 2);
    if (!value || *value < 1 || *value > 8) return Orientation::top_left;
    return static_cast<Orientation>(*value);
}

// JPEG marker codes, each after a 0xFF. TEM, RST0 to RST7 and SOI stand
// alone; every other marker before the first scan starts a segment.
constexpr std::uint8_t TEM = 0x01, RST0 = 0xD0, RST7 = 0xD7;
constexpr std::uint8_t SOI = 0xD8, EOI = 0xD9, SOS = 0xDA, APP1 = 0xE1;

}  // namespace

// Segments follow the start-of-image marker, each a marker and a length
// that counts itself. Every metadata segment comes before the first scan.
Orientation jpeg_orientation(Bytes jpeg) {
    const OrderedReader in(jpeg, ByteOrder::big);
    std::size_t at = 2;
    while (in.number(at, 1) == 0xFFu) {
        // A marker may be preceded by any number of fill bytes 0xFF.
        while (in.number(at, 1) == 0xFFu) ++at;
        const auto marker = in.number(at++, 1);
        if (!marker || *marker == SOS || *marker == EOI) break;
        if (*marker == TEM || *marker == SOI || (*marker >= RST0 && *marker <= RST7)) continue;
        const auto length = in.number(at, 2);
        if (!length || *length < 2) break;
        const auto body = in.slice(at + 2, *length - 2);
        if (!body) break;
        if (*marker == APP1 && has_exif_prefix(*body)) return from_tiff(body->subspan(EXIF_PREFIX.size()));
        at += *length;
    }
    return Orientation::top_left;
}

// Chunks follow the 8-byte signature: a length, a type, the body and its
// CRC. The eXIf chunk, like every chunk about the whole image, comes before
// the pixel data.
Orientation png_orientation(Bytes png) {
    const OrderedReader in(png, ByteOrder::big);
    std::size_t at = 8;
    while (const auto length = in.number(at, 4)) {
        if (in.fourcc_is(at + 4, "IDAT") || in.fourcc_is(at + 4, "IEND")) break;
        const auto body = in.slice(at + 8, *length);
        if (!body) break;
        if (in.fourcc_is(at + 4, "eXIf")) return from_tiff(without_exif_prefix(*body));
        at += std::size_t{12} + *length;
    }
    return Orientation::top_left;
}

// A RIFF form: "RIFF", its length, "WEBP", then chunks of a four-character
// code, a length and the body padded to an even length. Only the extended
// layout, which starts with a VP8X chunk, holds metadata.
Orientation webp_orientation(Bytes webp) {
    const OrderedReader in(webp, ByteOrder::little);
    const auto form_length = in.number(4, 4);
    if (!form_length || !in.fourcc_is(12, "VP8X")) return Orientation::top_left;
    // What lies past the form's own end is no part of it.
    const std::uint64_t form_end = std::min<std::uint64_t>(webp.size(), std::uint64_t{8} + *form_length);
    const Bytes form = webp.first(static_cast<std::size_t>(form_end));
    const OrderedReader chunks(form, ByteOrder::little);
    std::size_t at = 12;
    while (const auto length = chunks.number(at + 4, 4)) {
        const auto body = chunks.slice(at + 8, *length);
        if (!body) break;
        if (chunks.fourcc_is(at, "EXIF")) return from_tiff(without_exif_prefix(*body));
        at += std::size_t{8} + *length + (*length & 1);
    }
    return Orientation::top_left;
}

}  // namespace quorvel
