#include "engine/formats/byte_io.h"
#include "engine/formats/icon_container.h"
#include "engine/formats/image_completeness.h"
#include "engine/formats/png.h"

#include <cstdlib>

namespace quorvel {

namespace {

constexpr std::size_t BITMAPFILEHEADER_SIZE = 14;
constexpr std::size_t BITMAPCOREHEADER_SIZE = 12;
constexpr std::uint32_t BI_RGB = 0, BI_RLE8 = 1, BI_RLE4 = 2, BI_BITFIELDS = 3, BI_ALPHABITFIELDS = 6;
constexpr std::uint8_t RLE_ESCAPE = 0, RLE_END_OF_BITMAP = 1, RLE_DELTA = 2;

struct DibHeader {
    std::size_t header_size = 0;
    std::int64_t width = 0;
    std::int64_t height = 0;  // negative for top-down rows
    std::uint32_t bit_count = 0;
    std::uint32_t compression = BI_RGB;
    std::uint32_t colours_used = 0;
};

std::optional<DibHeader> read_dib_header(const bytes::Reader& in, std::size_t at) {
    DibHeader dib;
    const auto size = in.u32(at);
    if (!size) return std::nullopt;
    dib.header_size = *size;
    if (dib.header_size == BITMAPCOREHEADER_SIZE) {
        const auto width = in.u16(at + 4), height = in.u16(at + 6), bits = in.u16(at + 10);
        if (!width || !height || !bits) return std::nullopt;
        dib.width = *width;
        dib.height = *height;
        dib.bit_count = *bits;
        return dib;
    }
    const auto width = in.u32(at + 4), height = in.u32(at + 8), compression = in.u32(at + 16), used = in.u32(at + 32);
    const auto bits = in.u16(at + 14);
    if (dib.header_size < icon_container::BITMAPINFOHEADER_SIZE || !width || !height || !bits || !compression || !used) {
        return std::nullopt;
    }
    dib.width = static_cast<std::int32_t>(*width);
    dib.height = static_cast<std::int32_t>(*height);
    dib.bit_count = *bits;
    dib.compression = *compression;
    dib.colours_used = *used;
    return dib;
}

std::uint64_t row_bytes(const DibHeader& dib, std::uint32_t bit_count) {
    return (static_cast<std::uint64_t>(std::llabs(dib.width)) * bit_count + 31) / 32 * 4;
}

// The colour table, or the three channel masks of a bit-field bitmap whose
// header does not hold them.
std::uint64_t table_bytes(const DibHeader& dib) {
    const std::uint64_t entry = dib.header_size == BITMAPCOREHEADER_SIZE ? 3 : 4;
    if (dib.bit_count <= 8) return entry * (dib.colours_used ? dib.colours_used : 1u << dib.bit_count);
    if (dib.compression == BI_BITFIELDS && dib.header_size == icon_container::BITMAPINFOHEADER_SIZE) return 12;
    return entry * dib.colours_used;
}

// Walks a run-length stream up to its end-of-bitmap code.
bool rle_reaches_its_end(const bytes::Reader& in, std::size_t at, bool four_bit) {
    while (true) {
        const auto count = in.u8(at), value = in.u8(at + 1);
        if (!count || !value) return false;
        at += 2;
        if (*count != RLE_ESCAPE) continue;
        if (*value == RLE_END_OF_BITMAP) return true;
        if (*value == RLE_DELTA) {
            at += 2;
        } else if (*value > RLE_DELTA) {
            const std::size_t run = four_bit ? (*value + 1u) / 2 : *value;
            at += (run + 1) / 2 * 2;  // absolute runs are padded to a 16-bit boundary
        }
        if (at > in.size()) return false;
    }
}

// Whether the pixel rows of a bitmap starting at `pixels` are all there.
bool pixels_are_complete(const bytes::Reader& in, const DibHeader& dib, std::size_t pixels, std::int64_t rows) {
    if (dib.compression == BI_RLE8 || dib.compression == BI_RLE4) {
        return rle_reaches_its_end(in, pixels, dib.compression == BI_RLE4);
    }
    if (dib.compression != BI_RGB && dib.compression != BI_BITFIELDS && dib.compression != BI_ALPHABITFIELDS) {
        return true;  // nothing the decoders take: they refuse it themselves
    }
    const std::uint64_t needed = row_bytes(dib, dib.bit_count) * static_cast<std::uint64_t>(std::llabs(rows));
    return pixels <= in.size() && needed <= in.size() - pixels;
}

bool dib_image_is_complete(std::span<const std::uint8_t> image) {
    const bytes::Reader in(image);
    const auto dib = read_dib_header(in, 0);
    if (!dib) return false;
    // The height covers the colour rows and the mask below them.
    const std::int64_t rows = std::llabs(dib->height) / 2;
    const std::uint64_t colours_at = dib->header_size + table_bytes(*dib);
    if (colours_at > image.size()) return false;
    if (!pixels_are_complete(in, *dib, static_cast<std::size_t>(colours_at), rows)) return false;
    const std::uint64_t mask_at = colours_at + row_bytes(*dib, dib->bit_count) * static_cast<std::uint64_t>(rows);
    return mask_at <= image.size() && row_bytes(*dib, 1) * static_cast<std::uint64_t>(rows) <= image.size() - mask_at;
}

}  // namespace

bool bmp_is_complete(std::span<const std::uint8_t> data) {
    const bytes::Reader in(data);
    const auto pixels = in.u32(10);
    const auto dib = read_dib_header(in, BITMAPFILEHEADER_SIZE);
    if (!pixels || !dib) return false;
    return pixels_are_complete(in, *dib, *pixels, dib->height);
}

bool icon_is_complete(std::span<const std::uint8_t> data) {
    const bytes::Reader in(data);
    const auto count = in.u16(4);
    if (!count) return false;
    for (std::size_t entry = 0; entry < *count; ++entry) {
        const std::size_t at = icon_container::ICONDIR_SIZE + entry * icon_container::ICONDIRENTRY_SIZE;
        const auto length = in.u32(at + 8), offset = in.u32(at + 12);
        if (!length || !offset) return false;
        const auto image = in.slice(*offset, *length);
        if (!image) return false;
        // PNG images are checked by their own decoder, which stops at a cut.
        if (!has_png_signature(*image) && !dib_image_is_complete(*image)) return false;
    }
    return true;
}

}  // namespace quorvel
