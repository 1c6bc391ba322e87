#include "formats/bmp_decoder.h"

#include "formats/box_reduction.h"
#include "formats/byte_io.h"
#include "formats/dib.h"
#include "formats/image_limits.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace quorvel {

namespace {

constexpr std::size_t BITMAPFILEHEADER_SIZE = 14;
constexpr std::size_t BITMAPCOREHEADER_SIZE = 12;
constexpr std::size_t BITMAPINFOHEADER_SIZE = 40;
constexpr std::size_t BITMAPV2INFOHEADER_SIZE = 52;  // the colour masks move into the header
constexpr std::size_t BITMAPV3INFOHEADER_SIZE = 56;  // and the alpha mask with them
constexpr std::size_t BITMAPV4HEADER_SIZE = 108;
constexpr std::size_t BITMAPV5HEADER_SIZE = 124;
constexpr std::size_t MASKS_OFFSET = 40;  // from the start of the header, inside it or right after it

constexpr std::uint32_t BI_RGB = 0, BI_RLE8 = 1, BI_RLE4 = 2, BI_BITFIELDS = 3, BI_JPEG = 4, BI_PNG = 5,
                        BI_ALPHABITFIELDS = 6;
constexpr std::uint8_t RLE_ESCAPE = 0, RLE_END_OF_LINE = 0, RLE_END_OF_BITMAP = 1, RLE_DELTA = 2;

// The pixel limit keeps sides far below this on its own; this keeps the
// row arithmetic in range whatever that limit becomes.
constexpr std::int64_t MAX_SIDE = std::int64_t{1} << 30;

constexpr const char* CUT_SHORT = "the file ends before the image does";
constexpr const char* RLE_CUT_SHORT = "the run-length data ends before its end-of-bitmap code";
constexpr const char* RLE_OUTSIDE = "a run of the run-length data goes past the edge of the image";

struct Header {
    std::size_t size = 0;
    std::int64_t width = 0;
    std::int64_t height = 0;  // as stored: negative for top-down rows
    std::uint32_t bit_count = 0;
    std::uint32_t compression = BI_RGB;
    std::uint32_t colours_used = 0;
    std::int64_t rows() const { return height < 0 ? -height : height; }
};

struct Layout {
    Header header;
    dib::Colours colours;
    std::size_t headers_end = 0;
};

Failure cut_short(std::string why) { return fail(FailureKind::cut_short, std::move(why)); }
Failure damaged(std::string why) { return fail(FailureKind::damaged, std::move(why)); }
Failure unsupported(std::string why) { return fail(FailureKind::unsupported, std::move(why)); }

constexpr const char* HEADERS_CUT_SHORT = "the file ends inside its headers";

Outcome<void> read_header(const bytes::Reader& in, Header& header) {
    const auto size = in.u32(BITMAPFILEHEADER_SIZE);
    if (!size) return cut_short(HEADERS_CUT_SHORT);
    switch (*size) {
        case BITMAPCOREHEADER_SIZE: case BITMAPINFOHEADER_SIZE: case BITMAPV2INFOHEADER_SIZE:
        case BITMAPV3INFOHEADER_SIZE: case BITMAPV4HEADER_SIZE: case BITMAPV5HEADER_SIZE: break;
        default: return unsupported("unknown BMP header size: " + std::to_string(*size) + " bytes");
    }
    header.size = *size;
    if (!in.has(BITMAPFILEHEADER_SIZE, header.size)) return cut_short(HEADERS_CUT_SHORT);
    constexpr std::size_t at = BITMAPFILEHEADER_SIZE;
    if (header.size == BITMAPCOREHEADER_SIZE) {
        // 16-bit unsigned sides, and no compression.
        header.width = in.u16(at + 4).value_or(0);
        header.height = in.u16(at + 6).value_or(0);
        header.bit_count = in.u16(at + 10).value_or(0);
    } else {
        header.width = static_cast<std::int32_t>(in.u32(at + 4).value_or(0));
        header.height = static_cast<std::int32_t>(in.u32(at + 8).value_or(0));
        header.bit_count = in.u16(at + 14).value_or(0);
        header.compression = in.u32(at + 16).value_or(0);
        header.colours_used = in.u32(at + 32).value_or(0);
    }
    if (header.width <= 0 || header.height == 0) {
        return damaged("the image size " + std::to_string(header.width) + " x " + std::to_string(header.height) +
                       " is empty or negative");
    }
    return {};
}

Outcome<void> check_format(const Header& header) {
    const std::uint32_t bits = header.bit_count;
    const std::string bits_text = std::to_string(bits) + " bits a pixel";
    switch (header.compression) {
        case BI_RGB:
            if (bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32) break;
            return unsupported("BMP images of " + bits_text + " are not supported");
        case BI_RLE8:
            if (bits != 8) return damaged("RLE8 compression with " + bits_text);
            break;
        case BI_RLE4:
            if (bits != 4) return damaged("RLE4 compression with " + bits_text);
            break;
        case BI_BITFIELDS: case BI_ALPHABITFIELDS:
            if (bits != 16 && bits != 32) return damaged("colour masks with " + bits_text);
            break;
        case BI_JPEG: return unsupported("JPEG images inside a BMP file are not supported");
        case BI_PNG: return unsupported("PNG images inside a BMP file are not supported");
        default: return unsupported("BMP compression " + std::to_string(header.compression) + " is not supported");
    }
    const bool run_length = header.compression == BI_RLE8 || header.compression == BI_RLE4;
    if (run_length && header.height < 0) return damaged("a run-length image cannot be stored top-down");
    return {};
}

// The palette or the colour masks, whichever the image has, and where they end.
Outcome<void> read_colours(const bytes::Reader& in, Layout& layout) {
    const Header& header = layout.header;
    const std::size_t header_at = BITMAPFILEHEADER_SIZE, after_header = header_at + header.size;
    if (header.bit_count <= 8) {
        // Entries past 2^bits cannot be named by any pixel and are not read.
        const std::uint32_t entries = std::min(header.colours_used ? header.colours_used : 1u << header.bit_count,
                                               1u << header.bit_count);
        const std::size_t entry_size = header.size == BITMAPCOREHEADER_SIZE ? 3 : 4;  // BGR triples or BGRX quads
        const auto table = in.slice(after_header, entries * entry_size);
        if (!table) return cut_short(CUT_SHORT);
        layout.colours.palette = dib::read_palette(*table, header.size == BITMAPCOREHEADER_SIZE);
        layout.headers_end = after_header + table->size();
        return {};
    }
    layout.headers_end = after_header;
    // The fourth byte of a 32-bit pixel is padding here, not alpha.
    if (header.compression == BI_RGB) {
        layout.colours = dib::plain_masks(header.bit_count, false);
        return {};
    }
    // A 40-byte header is followed by its masks, the later versions hold
    // them: from 52 bytes the colour masks, from 56 the alpha mask too.
    const bool alpha_mask = header.size == BITMAPINFOHEADER_SIZE ? header.compression == BI_ALPHABITFIELDS
                                                                 : header.size >= BITMAPV3INFOHEADER_SIZE;
    const std::size_t count = alpha_mask ? 4 : 3;
    std::uint32_t masks[4] = {0, 0, 0, 0};
    for (std::size_t i = 0; i < count; ++i) {
        const auto mask = in.u32(header_at + MASKS_OFFSET + 4 * i);
        if (!mask) return cut_short(CUT_SHORT);
        masks[i] = *mask;
    }
    if (header.size == BITMAPINFOHEADER_SIZE) layout.headers_end += 4 * count;
    const auto red = dib::channel_for(masks[0]), green = dib::channel_for(masks[1]),
               blue = dib::channel_for(masks[2]), alpha = dib::channel_for(masks[3]);
    if (!red || !green || !blue || !alpha) return damaged("a colour mask of the BMP image has gaps between its bits");
    layout.colours.red = *red;
    layout.colours.green = *green;
    layout.colours.blue = *blue;
    layout.colours.alpha = *alpha;
    return {};
}

void put(std::uint8_t* at, Rgba colour) {
    at[0] = colour.r;
    at[1] = colour.g;
    at[2] = colour.b;
    at[3] = colour.a;
}

// Pixels the stream skips, by a delta or by ending a line or the bitmap
// early, take palette entry 0, opaque: what expanding the stream into a
// zeroed index buffer gives, as Windows does. Transparency there would put
// holes in a cursor that no other BMP image can have. The stream fills the
// stored rows from the bottom up, left to right, and never goes back, so
// each run is handed on as it comes and what it skips as one run of entry
// 0: a few bytes of runs can announce a gigabyte of pixels, in rows of any
// width, and none of them is held.
Outcome<void> decode_runs(const bytes::Reader& in, std::size_t at, const Layout& layout, BoxReduction& reduce) {
    const Header& header = layout.header;
    const bool four_bit = header.compression == BI_RLE4;
    const std::int64_t width = header.width, rows = header.rows();
    const std::vector<Rgba>& palette = layout.colours.palette;
    const Rgba skipped = dib::palette_colour(palette, 0);
    std::int64_t x = 0, y = 0;  // y counts stored rows, from the bottom of the image
    std::int64_t given = 0;     // pixels of row y handed on
    // Row y is handed on up to `to`, entry 0 where nothing was drawn.
    const auto skip_to = [&](std::int64_t to) {
        to = std::min(to, width);
        if (to > given) reduce.add_run(skipped, static_cast<int>(to - given));
        given = std::max(given, to);
    };
    // Ends the rows up to `to`, the current one first, and starts that one.
    const auto move_up = [&](std::int64_t to) {
        if (y < rows && to > y) {
            skip_to(width);
            reduce.add_rows(skipped, static_cast<int>(std::min(to, rows) - y - 1));
            given = 0;
        }
        y = to;
    };
    std::uint8_t drawn[255 * 4];
    // Draws `count` pixels at x, the indexes `index_of` gives.
    const auto draw = [&](int count, const auto& index_of) {
        for (int i = 0; i < count; ++i) put(drawn + i * 4, dib::palette_colour(palette, index_of(i)));
        skip_to(x);
        reduce.add_pixels(drawn, count);
        x += count;
        given = x;
    };
    while (true) {
        const auto count = in.u8(at), value = in.u8(at + 1);
        if (!count || !value) return cut_short(RLE_CUT_SHORT);
        at += 2;
        if (*count != RLE_ESCAPE) {
            if (y >= rows || *count > width - x) return damaged(RLE_OUTSIDE);
            const std::uint8_t both = *value;
            draw(*count, [&](int i) { return four_bit ? (i % 2 ? both & 0xF : both >> 4) : both; });
        } else if (*value == RLE_END_OF_LINE) {
            move_up(y + 1);
            x = 0;
        } else if (*value == RLE_END_OF_BITMAP) {
            move_up(rows);
            return {};
        } else if (*value == RLE_DELTA) {
            const auto right = in.u8(at), up = in.u8(at + 1);
            if (!right || !up) return cut_short(RLE_CUT_SHORT);
            at += 2;
            move_up(y + *up);
            x += *right;
        } else {
            // An absolute run of `value` pixels, padded to a 16-bit boundary.
            const std::size_t length = four_bit ? (*value + 1u) / 2 : *value;
            const auto run = in.slice(at, (length + 1) / 2 * 2);
            if (!run) return cut_short(RLE_CUT_SHORT);
            at += run->size();
            if (y >= rows || *value > width - x) return damaged(RLE_OUTSIDE);
            const auto& bytes = *run;
            draw(*value, [&](int i) {
                const std::uint8_t byte = bytes[static_cast<std::size_t>(four_bit ? i / 2 : i)];
                return four_bit ? (i % 2 ? byte & 0xF : byte >> 4) : byte;
            });
        }
    }
}

PixelMode mode_of(const Layout& layout) {
    if (layout.header.bit_count == 1) return PixelMode::one_bit;
    if (layout.header.bit_count <= 8) return PixelMode::palette;
    return layout.colours.alpha.max ? PixelMode::rgba : PixelMode::rgb;
}

}  // namespace

bool has_bmp_signature(std::span<const std::uint8_t> data) {
    return data.size() >= 2 && data[0] == 'B' && data[1] == 'M';
}

Outcome<BmpDecoded> decode_bmp(std::span<const std::uint8_t> data, int target_side) {
    if (!has_bmp_signature(data)) return unsupported("not a BMP image");
    const bytes::Reader in(data);
    Layout layout;
    Header& header = layout.header;
    if (Outcome<void> read = read_header(in, header); !read) return read.failure();
    const std::int64_t width = header.width, rows = header.rows();
    if (width > MAX_SIDE || rows > MAX_SIDE ||
        exceeds_image_limit(static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(rows))) {
        return fail(FailureKind::too_large,
                    image_too_large(static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(rows)));
    }
    if (Outcome<void> format = check_format(header); !format) return format.failure();
    if (Outcome<void> colours = read_colours(in, layout); !colours) return colours.failure();

    const auto pixels_at = in.u32(10);
    if (!pixels_at || *pixels_at > data.size()) return cut_short("the pixel data starts past the end of the file");
    if (*pixels_at < layout.headers_end) return damaged("the pixel data starts inside the headers");

    // At most 2^32 bytes a row and 2^62 in all under the side limit, so no
    // product overflows; the pixel limit keeps it near a gigabyte in fact.
    const std::uint64_t row_bytes = (static_cast<std::uint64_t>(width) * header.bit_count + 31) / 32 * 4;
    const bool run_length = header.compression == BI_RLE8 || header.compression == BI_RLE4;
    if (!run_length && row_bytes * static_cast<std::uint64_t>(rows) > data.size() - *pixels_at) {
        return cut_short(CUT_SHORT);
    }
    BmpDecoded decoded;
    decoded.width = static_cast<int>(width);
    decoded.height = static_cast<int>(rows);
    decoded.mode = mode_of(layout);
    const ReductionFactors factors = reduction_factors(width, rows, target_side);
    BoxReduction reduce(decoded.width, decoded.height, factors,
                        run_length ? RowOrder::bottom_first : RowOrder::top_first);
    if (run_length) {
        if (Outcome<void> runs = decode_runs(in, *pixels_at, layout, reduce); !runs) return runs.failure();
    } else {
        const dib::Rows stored{data.subspan(*pixels_at), static_cast<std::size_t>(row_bytes),
                               static_cast<std::size_t>(width), static_cast<std::size_t>(rows), header.height < 0,
                               header.bit_count};
        dib::decode_rows(stored, layout.colours, reduce);
    }
    decoded.image = reduce.take();
    return decoded;
}

}  // namespace quorvel
