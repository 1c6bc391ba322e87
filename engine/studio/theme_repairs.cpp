/*
 * Rewrites cursor files held in memory: one repair brings the hot spots into line with the largest
 * image, the other adds smaller images scaled from it. For the second, the parsed layout gives
 * offsets into the file and each icon is rebuilt separately. The result is either the whole
 * output, for a static cursor, or spliced back into the animation's RIFF chunks. Images already
 * present travel as spans over the caller's bytes, which must therefore outlive the call. The
 * first failure ends a repair and is returned in place of the bytes.
 */
#include "engine/studio/theme_repairs.h"

#include "engine/studio/hot_spot_edit.h"
#include "engine/theme_checks.h"
#include "formats/byte_io.h"
#include "formats/cursor_at_size.h"
#include "formats/cursor_layout.h"
#include "formats/cursor_reader.h"
#include "formats/icon_container.h"

#include <algorithm>
#include <limits>

namespace quorvel::studio {

namespace {

using icon_container::ICONDIR_SIZE;
using icon_container::ICONDIRENTRY_SIZE;
using icon_container::IMAGE_OFFSET_AT;
constexpr std::size_t CHUNK_HEADER_SIZE = 8;
constexpr std::size_t RIFF_HEADER_SIZE = 12;

// An image of the new container: its ICONDIRENTRY as it will be written
// (all but the offset) and its data.
struct PlacedImage {
    // Both spans only borrow, from the input file or from a freshly encoded image, so those
    // buffers must live until assemble has copied them.
    std::span<const std::uint8_t> entry;  // the first 12 bytes of an ICONDIRENTRY
    std::span<const std::uint8_t> data;
    int side = 0;
};

// Writes the directory first and the image data after it, so offsets are computed before any data
// is placed. With three images the first data starts at 6 + 16 * 3 = 54.
std::vector<std::uint8_t> assemble(std::uint16_t type, std::vector<PlacedImage> images) {
    // Stable, so images with the same side keep their order in the file.
    std::stable_sort(images.begin(), images.end(), [](const PlacedImage& a, const PlacedImage& b) { return a.side < b.side; });
    std::vector<std::uint8_t> out;
    bytes::put_u16(out, 0);
    bytes::put_u16(out, type);
    // The count fits 16 bits because with_missing_sizes refuses a larger total beforehand.
    bytes::put_u16(out, static_cast<std::uint16_t>(images.size()));
    std::size_t offset = ICONDIR_SIZE + ICONDIRENTRY_SIZE * images.size();
    for (const PlacedImage& image : images) {
        bytes::put_bytes(out, image.entry);
        bytes::put_u32(out, static_cast<std::uint32_t>(offset));
        offset += image.data.size();
    }
    // Must follow the same order as the entries above, or the offsets would point at other images'
    // data.
    for (const PlacedImage& image : images) bytes::put_bytes(out, image.data);
    return out;
}

// One CUR container (a .cur, or an .ani's frame) with the missing sizes
// added; nothing when none is missing.
Outcome<std::optional<std::vector<std::uint8_t>>> with_missing_sizes(std::span<const std::uint8_t> file,
                                                                     const CursorIconLayout& icon) {
    const std::vector<int> missing = missing_sizes(icon);
    if (missing.empty()) return std::optional<std::vector<std::uint8_t>>();
    if (icon.entries.size() + missing.size() > std::numeric_limits<std::uint16_t>::max()) {
        return fail(FailureKind::too_large, "光标文件的图像太多");
    }
    // The icon is cut out and read as a container of its own, while the entry offsets used below
    // count from the start of the whole file.
    const Outcome<CursorFile> read = read_cursor(file.subspan(icon.offset, icon.size));
    if (!read) return fail(FailureKind::damaged, read.failure().text);
    // The reader keeps directory order, so the layout's index finds the image.
    const CursorFrame& source = read->frames.at(icon.largest());

    std::vector<PlacedImage> images;
    for (const CursorEntryLayout& entry : icon.entries) {
        // The entry is copied without its old image offset, which no longer holds once entries are
        // added.
        images.push_back({file.subspan(entry.entry_offset, IMAGE_OFFSET_AT), file.subspan(entry.image_offset, entry.image_size),
                          std::max(entry.width, entry.height)});
    }
    CursorSizer sizer;
    std::vector<std::vector<std::uint8_t>> made;
    made.reserve(missing.size());
    for (const int size : missing) {
        // The sizer is offered the largest image alone, so each new size is scaled from it and not
        // from a nearer, smaller one.
        const CursorFrame frame = sizer.at_size(std::span(&source, 1), size);
        made.push_back(icon_container::encode(icon_container::TYPE_CURSOR,
                                              {{frame.image.width(), frame.image.height(), frame.hot_x, frame.hot_y,
                                                icon_container::encode_data(frame.image)}}));
    }
    for (std::size_t i = 0; i < made.size(); ++i) {
        const std::span<const std::uint8_t> single(made[i]);
        // Each encoded container holds one image, so its entry starts at byte 6 and its data at 6
        // + 16 = 22.
        images.push_back({single.subspan(ICONDIR_SIZE, IMAGE_OFFSET_AT), single.subspan(ICONDIR_SIZE + ICONDIRENTRY_SIZE), missing[i]});
    }
    return std::optional(assemble(icon.cursor ? icon_container::TYPE_CURSOR : icon_container::TYPE_ICON, std::move(images)));
}

void put_chunk(std::vector<std::uint8_t>& out, std::span<const std::uint8_t> id, std::span<const std::uint8_t> data) {
    bytes::put_bytes(out, id);
    bytes::put_u32(out, static_cast<std::uint32_t>(data.size()));
    bytes::put_bytes(out, data);
    // RIFF chunks start on even positions; the pad byte is not counted in the size field. Five
    // bytes of data give size 5 but occupy 8 + 5 + 1 = 14 bytes.
    if (data.size() & 1) out.push_back(0);
}

// The .ani with each frame's icon chunk replaced by `frames` (same order;
// nothing keeps a frame as it was) and every other chunk copied as it is.
std::vector<std::uint8_t> with_frames(std::span<const std::uint8_t> file, const CursorLayout& layout,
                                      const std::vector<std::optional<std::vector<std::uint8_t>>>& frames) {
    const bytes::Reader in(file);
    // The RIFF size leaves out the first 8 bytes: a field of 1000 ends at 1008. The minimum keeps
    // the walk within the file when the header claims more.
    const std::size_t end = std::min<std::size_t>(file.size(), std::size_t{*in.u32(4)} + 8);
    // The old RIFF size is copied along with the header and overwritten at the end, once the new
    // length is known.
    std::vector<std::uint8_t> out(file.begin(), file.begin() + RIFF_HEADER_SIZE);
    std::size_t frame = 0;
    // The layout checked every chunk's size against the file already.
    const auto walk = [&](std::size_t begin, std::size_t stop, auto&& each) {
        for (std::size_t at = begin; at + CHUNK_HEADER_SIZE <= stop;) {
            const std::uint32_t size = *in.u32(at + 4);
            each(at, file.subspan(at + CHUNK_HEADER_SIZE, size));
            at += CHUNK_HEADER_SIZE + size + (size & 1);
        }
    };
    walk(RIFF_HEADER_SIZE, end, [&](std::size_t at, std::span<const std::uint8_t> data) {
        const auto id = file.subspan(at, 4);
        if (!(in.fourcc_is(at, "LIST") && data.size() >= 4 && in.fourcc_is(at + CHUNK_HEADER_SIZE, "fram"))) {
            put_chunk(out, id, data);
            return;
        }
        // The list is built apart because put_chunk needs its final size before writing its
        // header; it begins with the four-byte list type.
        std::vector<std::uint8_t> list(data.begin(), data.begin() + 4);
        walk(at + CHUNK_HEADER_SIZE + 4, at + CHUNK_HEADER_SIZE + data.size(), [&](std::size_t icon_at, std::span<const std::uint8_t> icon) {
            const std::vector<std::uint8_t>* replaced = nullptr;
            // The counter advances for each icon chunk, replaced or not, which keeps it in step
            // with the layout's icons.
            if (in.fourcc_is(icon_at, "icon") && frame < layout.icons.size()) {
                if (frames[frame]) replaced = &*frames[frame];
                ++frame;
            }
            put_chunk(list, file.subspan(icon_at, 4), replaced ? std::span<const std::uint8_t>(*replaced) : icon);
        });
        put_chunk(out, id, list);
    });
    const auto riff_size = static_cast<std::uint32_t>(out.size() - 8);
    // Stored lowest byte first: 1000 (0x3E8) becomes E8 03 00 00.
    for (int i = 0; i < 4; ++i) out[4 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(riff_size >> (8 * i));
    return out;
}

}  // namespace

Outcome<std::vector<std::uint8_t>> align_hot_spots(std::span<const std::uint8_t> file) {
    auto hot_spot = largest_image_hot_spot(file);
    if (!hot_spot) return hot_spot.failure();
    return with_hot_spot(file, *hot_spot);
}

Outcome<std::vector<std::uint8_t>> add_missing_sizes(std::span<const std::uint8_t> file) {
    auto layout = cursor_layout(file);
    if (!layout) return layout.failure();
    std::vector<std::optional<std::vector<std::uint8_t>>> frames;
    bool any = false;
    for (const CursorIconLayout& icon : layout->icons) {
        auto made = with_missing_sizes(file, icon);
        if (!made) return made.failure();
        any = any || made->has_value();
        // One slot is pushed per icon, even an empty one, because with_frames matches slots to
        // icon chunks by position.
        frames.push_back(std::move(*made));
    }
    if (!any) return fail(FailureKind::unsupported, "没有可补的尺寸: 比最大图像小的尺寸都已齐全");
    if (!layout->animated) return std::move(*frames.front());
    return with_frames(file, *layout, frames);
}

}  // namespace quorvel::studio
