#include "formats/cursor_layout.h"

#include "formats/byte_io.h"
#include "formats/cursor_reader.h"
#include "formats/icon_container.h"
#include "formats/png.h"

#include <algorithm>
#include <string>

namespace quorvel {

namespace {

using icon_container::BITMAPINFOHEADER_SIZE;
using icon_container::ICONDIR_SIZE;
using icon_container::ICONDIRENTRY_SIZE;

constexpr std::size_t RIFF_HEADER_SIZE = 12;  // "RIFF", ckSize, "ACON"
constexpr std::size_t CHUNK_HEADER_SIZE = 8;  // ckID, ckSize
constexpr std::size_t ANIHEADER_SIZE = 36;
constexpr std::uint32_t AF_SEQUENCE = 2;
// As the cursor reader: no cursor image is larger.
constexpr std::int64_t MAX_SIDE = 1024;
// No cursor has more frames: libXcursor neither writes nor reads more
// images, and a file of many tiny frames would otherwise cost memory out of
// all proportion to its bytes.
constexpr std::size_t MAX_FRAMES = 0x10000;
// IHDR's width and height follow the signature, the chunk's length and "IHDR".
constexpr std::size_t PNG_WIDTH_AT = 16;
constexpr std::size_t PNG_HEIGHT_AT = 20;

Failure cut(std::string what) { return fail(FailureKind::cut_short, "the file ends inside " + std::move(what)); }
Failure damaged(std::string what) { return fail(FailureKind::damaged, std::move(what)); }

std::uint32_t big_endian(std::span<const std::uint8_t> data, std::size_t at) {
    return std::uint32_t{data[at]} << 24 | std::uint32_t{data[at + 1]} << 16 | std::uint32_t{data[at + 2]} << 8 |
           data[at + 3];
}

// The sides the image states itself, checked the way the cursor reader
// checks them before it decodes anything.
Outcome<void> measure_image(std::span<const std::uint8_t> image, CursorEntryLayout& entry) {
    std::int64_t width = 0, height = 0;
    if (has_png_signature(image)) {
        if (image.size() < PNG_HEIGHT_AT + 4) return cut("a PNG image's header");
        entry.png = true;
        width = big_endian(image, PNG_WIDTH_AT);
        height = big_endian(image, PNG_HEIGHT_AT);
    } else {
        const bytes::Reader in(image);
        if (!in.has(0, BITMAPINFOHEADER_SIZE)) return cut("a bitmap header");
        width = static_cast<std::int32_t>(*in.u32(4));
        // The stored height counts the colour rows and the AND mask's.
        height = static_cast<std::int32_t>(*in.u32(8)) / 2;
    }
    if (width < 1 || height < 1 || width > MAX_SIDE || height > MAX_SIDE) {
        return damaged("an image of " + std::to_string(width) + "x" + std::to_string(height) +
                       " pixels is not a cursor image");
    }
    entry.width = static_cast<int>(width);
    entry.height = static_cast<int>(height);
    return {};
}

// The CUR (or, as an .ani frame, ICO) container of `data`, which starts at
// `base` in the whole file.
Outcome<CursorIconLayout> icon_layout(std::span<const std::uint8_t> data, std::size_t base, bool frame) {
    const bytes::Reader in(data);
    if (!in.has(0, ICONDIR_SIZE)) return cut("the file header");
    const std::uint16_t type = *in.u16(2);
    const bool cursor = type == icon_container::TYPE_CURSOR;
    // An icon frame is what an .ani may hold; a whole icon file is no cursor.
    if (*in.u16(0) != 0 || !(cursor || (frame && type == icon_container::TYPE_ICON))) {
        return fail(FailureKind::unsupported, "this is not a cursor file");
    }
    const std::uint16_t count = *in.u16(4);
    if (count == 0) return damaged("the file holds no image");
    CursorIconLayout icon{base, data.size(), {}, cursor};
    icon.entries.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = ICONDIR_SIZE + i * ICONDIRENTRY_SIZE;
        if (!in.has(at, ICONDIRENTRY_SIZE)) return cut("its image directory");
        CursorEntryLayout entry;
        entry.entry_offset = base + at;
        entry.hot_x = *in.u16(at + 4);
        entry.hot_y = *in.u16(at + 6);
        entry.image_size = *in.u32(at + 8);
        const std::uint32_t offset = *in.u32(at + 12);
        const auto image = in.slice(offset, entry.image_size);
        if (!image) return cut("image " + std::to_string(i + 1));
        entry.image_offset = base + offset;
        if (auto measured = measure_image(*image, entry); !measured) return measured.failure();
        if (!cursor) {
            entry.hot_x = static_cast<std::uint16_t>(entry.width / 2);
            entry.hot_y = static_cast<std::uint16_t>(entry.height / 2);
        }
        icon.entries.push_back(entry);
    }
    return icon;
}

std::vector<std::uint32_t> u32_entries(std::span<const std::uint8_t> data) {
    const bytes::Reader in(data);
    std::vector<std::uint32_t> values(data.size() / 4);
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = *in.u32(i * 4);
    return values;
}

// Calls `visit(id_at, data_at, size)` for each chunk of the RIFF level
// `[begin, end)` of `bytes`, each padded to an even length.
template <typename Visit>
Outcome<void> each_chunk(const bytes::Reader& in, std::size_t begin, std::size_t end, Visit visit) {
    std::size_t at = begin;
    while (at + CHUNK_HEADER_SIZE <= end) {
        const std::uint32_t size = *in.u32(at + 4);
        if (size > end - at - CHUNK_HEADER_SIZE) return cut("a chunk at offset " + std::to_string(at));
        if (auto visited = visit(at, at + CHUNK_HEADER_SIZE, std::size_t{size}); !visited) return visited;
        at += CHUNK_HEADER_SIZE + size + (size & 1);
    }
    return {};
}

Outcome<CursorLayout> animated_layout(std::span<const std::uint8_t> bytes) {
    const bytes::Reader in(bytes);
    if (!in.has(0, RIFF_HEADER_SIZE)) return cut("the RIFF header");
    if (!in.fourcc_is(8, "ACON")) return fail(FailureKind::unsupported, "this RIFF file is not an animated cursor");
    // A RIFF size past the end is tolerated, as the system's loader and the
    // cursor reader do: the chunks are checked one by one.
    const std::size_t end = std::min<std::size_t>(bytes.size(), std::size_t{*in.u32(4)} + 8);
    CursorLayout layout;
    layout.animated = true;
    bool has_header = false;
    auto walked = each_chunk(in, RIFF_HEADER_SIZE, end, [&](std::size_t id_at, std::size_t data_at, std::size_t size) -> Outcome<void> {
        const auto data = bytes.subspan(data_at, size);
        if (in.fourcc_is(id_at, "anih")) {
            if (size < ANIHEADER_SIZE) return damaged("the animation header is too short");
            const bytes::Reader header(data);
            has_header = true;
            layout.header_frames = *header.u32(4);
            layout.header_steps = *header.u32(8);
            layout.default_rate = *header.u32(28);
            layout.has_sequence_flag = (*header.u32(32) & AF_SEQUENCE) != 0;
        } else if (in.fourcc_is(id_at, "rate")) {
            layout.rates = u32_entries(data);
        } else if (in.fourcc_is(id_at, "seq ")) {
            layout.sequence = u32_entries(data);
        } else if (in.fourcc_is(id_at, "LIST") && size >= 4 && in.fourcc_is(data_at, "fram")) {
            return each_chunk(in, data_at + 4, data_at + size, [&](std::size_t icon_id, std::size_t icon_at, std::size_t icon_size) -> Outcome<void> {
                if (!in.fourcc_is(icon_id, "icon")) return {};
                if (layout.icons.size() == MAX_FRAMES) return fail(FailureKind::too_large, "the animation has more frames than any cursor");
                auto icon = icon_layout(bytes.subspan(icon_at, icon_size), icon_at, true);
                if (!icon) return icon.failure();
                layout.icons.push_back(std::move(*icon));
                return {};
            });
        }
        return {};
    });
    if (!walked) return walked.failure();
    if (!has_header) return damaged("the animated cursor has no animation header");
    if (layout.icons.empty()) return damaged("the animated cursor holds no frame");
    return layout;
}

}  // namespace

std::size_t CursorIconLayout::largest() const {
    std::size_t best = 0;
    for (std::size_t i = 1; i < entries.size(); ++i) {
        if (std::max(entries[i].width, entries[i].height) > std::max(entries[best].width, entries[best].height)) best = i;
    }
    return best;
}

const CursorEntryLayout& CursorLayout::largest() const {
    const CursorEntryLayout* best = &icons.front().entries[icons.front().largest()];
    for (const CursorIconLayout& icon : icons) {
        const CursorEntryLayout& candidate = icon.entries[icon.largest()];
        if (std::max(candidate.width, candidate.height) > std::max(best->width, best->height)) best = &candidate;
    }
    return *best;
}

Outcome<CursorLayout> cursor_layout(std::span<const std::uint8_t> bytes) {
    if (bytes.size() > MAX_CURSOR_FILE_BYTES) return fail(FailureKind::too_large, "the file is larger than any cursor");
    if (bytes.size() >= 4 && bytes::Reader(bytes).fourcc_is(0, "RIFF")) return animated_layout(bytes);
    auto icon = icon_layout(bytes, 0, false);
    if (!icon) return icon.failure();
    CursorLayout layout;
    layout.icons.push_back(std::move(*icon));
    return layout;
}

}  // namespace quorvel
