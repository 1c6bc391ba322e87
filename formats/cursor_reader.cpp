/*
 * Turns the bytes of an icon, cursor or animated cursor into a CursorFile, or a Failure saying why
 * not. read_cursor sends a RIFF form to read_animated, which splits it into chunks and passes each
 * "icon" chunk to read_icon_container; other input goes there directly. That function measures
 * every image of a directory first and only then decodes those the options ask for. One Reading is
 * passed by reference through the whole call, so a single pixel budget spans all frames of an
 * animation. Decoding indexes the bytes by the measured offsets without checking them again, so it
 * must get the very span that was measured.
 */
#include "formats/cursor_reader.h"

#include "formats/byte_io.h"
#include "formats/dib.h"
#include "formats/icon_container.h"
#include "formats/png.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

namespace quorvel {

namespace {

using icon_container::BITMAPINFOHEADER_SIZE;
using icon_container::ICONDIR_SIZE;
using icon_container::ICONDIRENTRY_SIZE;
constexpr std::uint32_t BI_RGB = 0;
// The last header field read is the u32 at offset 32, so a chunk of at least 36 bytes makes every
// header read in read_animated valid.
constexpr std::size_t ANIHEADER_SIZE = 36;
constexpr std::uint32_t AF_ICON = 1;
// Bounds no real cursor comes near; they keep a hostile file from making the
// reader allocate gigabytes.
constexpr std::int64_t MAX_SIDE = 1024;
constexpr std::int64_t MAX_TOTAL_PIXELS = MAX_CURSOR_FILE_PIXELS;

Failure damaged(std::string why) { return fail(FailureKind::damaged, std::move(why)); }
Failure unsupported(std::string why) { return fail(FailureKind::unsupported, std::move(why)); }
Failure ends_inside(const char* what) { return fail(FailureKind::cut_short, std::string("the file ends inside ") + what); }

// Counts the pixels decoded so far against MAX_TOTAL_PIXELS.
class PixelBudget {
public:
    // Both sides are bounded before they are multiplied, so one image adds at most 1024 x 1024 =
    // 1,048,576 pixels and the sum cannot overflow.
    Outcome<void> take(std::int64_t width, std::int64_t height) {
        if (width < 1 || height < 1 || width > MAX_SIDE || height > MAX_SIDE) {
            return damaged("an image of " + std::to_string(width) + "x" + std::to_string(height) +
                           " pixels is not a cursor image");
        }
        // Counted before the test, so remaining() is negative after a refusal; callers must stop
        // at the first failure, as those here do. Sixteen images of 1024x1024 reach the limit
        // exactly and still pass.
        used_ += width * height;
        if (used_ > MAX_TOTAL_PIXELS) {
            return fail(FailureKind::too_large, "the file holds more pixels than any cursor needs");
        }
        return {};
    }
    std::int64_t remaining() const { return MAX_TOTAL_PIXELS - used_; }

private:
    std::int64_t used_ = 0;
};

// Rounds a row up to whole 32-bit words, so the division has to come before the multiplication: 32
// pixels of 1 bit give 63 / 32 * 4 = 4 bytes, 33 pixels give 64 / 32 * 4 = 8.
std::size_t row_stride(std::int64_t width, std::int64_t bits_per_pixel) {
    return static_cast<std::size_t>((width * bits_per_pixel + 31) / 32 * 4);
}

// What a read keeps of its pictures, and the pixels it has counted so far.
struct Reading {
    CursorReadOptions options;
    PixelBudget budget;
};

// A device-independent bitmap whose height counts the colour rows and the AND
// mask rows together, as icons and cursors store them, checked to lie whole
// inside its data.
struct DibLayout {
    int width = 0;
    int height = 0;
    std::uint16_t bit_count = 0;
    // In entries of four bytes, not in bytes; stays 0 above 8 bits per pixel.
    std::size_t palette_size = 0;
    // This and the offsets below count from the start of the image's own data, not of the file.
    std::size_t palette_at = 0;
    std::size_t xor_at = 0;
    std::size_t xor_row = 0;
    std::size_t and_at = 0;
    std::size_t and_row = 0;
};

Outcome<DibLayout> measure_dib(std::span<const std::uint8_t> data, PixelBudget& budget) {
    const bytes::Reader in(data);
    const auto header_size = in.u32(0);
    if (!header_size) return ends_inside("a bitmap header");
    // Besides refusing older, shorter headers, this makes the unchecked reads below valid: the
    // last of them ends at byte 36 of a header now known to lie inside the data.
    if (*header_size < BITMAPINFOHEADER_SIZE || *header_size > data.size()) {
        return unsupported("a bitmap header of " + std::to_string(*header_size) + " bytes is not supported");
    }
    const auto width = static_cast<std::int64_t>(static_cast<std::int32_t>(*in.u32(4)));
    // The cast through int32 keeps the sign, so a negative height stays negative and is refused by
    // the budget. Halved, 64 gives 32 rows, and 1 gives 0, which is refused too.
    const auto stored_height = static_cast<std::int64_t>(static_cast<std::int32_t>(*in.u32(8)));
    const std::uint16_t bit_count = *in.u16(14);
    const std::uint32_t compression = *in.u32(16);
    const std::uint32_t colours_used = *in.u32(32);
    if (compression != BI_RGB) return unsupported("compressed bitmaps are not supported in cursors");
    if (bit_count != 1 && bit_count != 4 && bit_count != 8 && bit_count != 16 && bit_count != 24 &&
        bit_count != 32) {
        return unsupported("a bitmap of " + std::to_string(bit_count) + " bits per pixel is not supported");
    }
    // Bottom-up rows only: a negative height is not allowed for icons.
    const std::int64_t height = stored_height / 2;
    // Must come before the layout is computed: it limits both sides to 1 to 1024, so the casts and
    // products below cannot lose or wrap a value.
    if (Outcome<void> counted = budget.take(width, height); !counted) return counted.failure();

    DibLayout layout;
    layout.width = static_cast<int>(width);
    layout.height = static_cast<int>(height);
    layout.bit_count = bit_count;
    if (bit_count <= 8) {
        const std::size_t full = std::size_t{1} << bit_count;
        // A count of 0 stands for the full palette, 16 entries at 4 bits. A smaller count is kept,
        // and pixels naming an entry past it come out black.
        layout.palette_size = colours_used == 0 ? full : colours_used;
        if (layout.palette_size > full) return damaged("the bitmap's palette is larger than its bit depth allows");
    }
    layout.palette_at = *header_size;
    layout.xor_at = layout.palette_at + layout.palette_size * 4;
    layout.xor_row = row_stride(width, bit_count);
    layout.and_row = row_stride(width, 1);
    layout.and_at = layout.xor_at + layout.xor_row * static_cast<std::size_t>(height);
    // The mask is the last part, so this one check covers the palette and colour rows as well. For
    // 32x32 at 4 bits after a 40-byte header, the palette is at 40, the colour rows at 104 and the
    // mask at 616, and 744 bytes are needed.
    if (!in.has(layout.and_at, layout.and_row * static_cast<std::size_t>(height))) return ends_inside("a bitmap");
    return layout;
}

// The colour rows through the decoder every bitmap shares, the fourth byte
// of a 32-bit pixel being alpha in icons and cursors; then, where that alpha
// is 0 throughout or there is none, the AND mask says what is transparent.
RgbaImage decode_dib(std::span<const std::uint8_t> data, const DibLayout& layout) {
    const int w = layout.width;
    const int h = layout.height;
    dib::Colours colours = dib::plain_masks(layout.bit_count, true);
    if (layout.bit_count <= 8) {
        colours.palette = dib::read_palette(data.subspan(layout.palette_at, layout.palette_size * 4), false);
    }
    // The span runs on over the AND mask to the end of the data; the row length and height keep
    // the decoder within the colour rows.
    const dib::Rows rows{data.subspan(layout.xor_at), layout.xor_row, static_cast<std::size_t>(w),
                         static_cast<std::size_t>(h), false, layout.bit_count};
    BoxReduction whole(w, h, {});
    dib::decode_rows(rows, colours, whole);
    RgbaImage image = whole.take();
    std::span<std::uint8_t> pixels = image.bytes();
    bool any_alpha = false;
    // The depth is part of the loop condition, so shallower bitmaps skip the scan and go on to the
    // mask. A single nonzero alpha makes the stored alpha count for the whole image, and the mask
    // is then ignored.
    for (std::size_t i = 3; i < pixels.size() && layout.bit_count == 32; i += 4) any_alpha = any_alpha || pixels[i] != 0;
    if (any_alpha) return image;
    for (int y = 0; y < h; ++y) {
        // Mask rows are stored bottom-up like the colour rows, while the decoded image is
        // top-down: y = 0 reads mask row h - 1.
        const std::size_t row = layout.and_at + layout.and_row * static_cast<std::size_t>(h - 1 - y);
        for (int x = 0; x < w; ++x) {
            // The leftmost pixel is the highest bit: x = 10 tests byte 1 with 0x80 >> 2 = 0x20.
            const bool transparent = data[row + static_cast<std::size_t>(x) / 8] & (0x80 >> (x % 8));
            pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4 + 3] =
                transparent ? 0 : 255;
        }
    }
    return image;
}

// One image of a directory, checked and counted, not yet decoded.
struct StoredImage {
    // A view into the caller's bytes, not a copy, so they must stay alive until decoding is done.
    std::span<const std::uint8_t> data;
    std::optional<DibLayout> dib;  // nothing for a PNG stream
    int width = 0;
    int height = 0;
    std::uint16_t bits_per_pixel = 32;
};

// The failure of an embedded PNG stream, of the same kind, said of the file.
Failure embedded_png_failure(const Failure& png) {
    return fail(png.kind, "a PNG image in the file cannot be read: " + png.text);
}

Outcome<StoredImage> measure_entry_image(std::span<const std::uint8_t> data, PixelBudget& budget) {
    // The signature alone picks the format; the sides and depth in the directory entry are not
    // consulted.
    if (!has_png_signature(data)) {
        const Outcome<DibLayout> dib = measure_dib(data, budget);
        if (!dib) return dib.failure();
        return StoredImage{data, *dib, dib->width, dib->height, dib->bit_count};
    }
    // The remaining budget is passed only as a limit here; the take() below is what counts the
    // image.
    const Outcome<PngDecoded> png = check_png(data, {MAX_SIDE, budget.remaining()});
    if (!png) return embedded_png_failure(png.failure());
    if (Outcome<void> counted = budget.take(png->width, png->height); !counted) return counted.failure();
    return StoredImage{data, std::nullopt, png->width, png->height, 32};
}

Outcome<RgbaImage> decode_entry_image(const StoredImage& stored, int target_side) {
    if (stored.dib) return decode_dib(stored.data, *stored.dib);
    // The limit is the area measured earlier, which the budget already holds, so decoding charges
    // nothing again. Only PNG images heed target_side; bitmaps are decoded whole.
    Outcome<PngDecoded> png = decode_png(stored.data, {MAX_SIDE, std::int64_t{stored.width} * stored.height}, target_side);
    if (!png) return embedded_png_failure(png.failure());
    return std::move(png->image);
}

Outcome<CursorFile> read_icon_container(std::span<const std::uint8_t> data, Reading& reading) {
    const bytes::Reader in(data);
    const auto reserved = in.u16(0), type = in.u16(2), count = in.u16(4);
    if (!reserved || !type || !count) return ends_inside("the file header");
    if (*reserved != 0 || (*type != icon_container::TYPE_ICON && *type != icon_container::TYPE_CURSOR)) {
        return unsupported("this is not an icon or cursor file");
    }
    if (*count == 0) return damaged("the file holds no image");

    // Every image is checked and counted before any is decoded, so a file
    // is refused alike however much of it is decoded.
    std::vector<StoredImage> stored;
    for (std::size_t i = 0; i < *count; ++i) {
        const std::size_t entry = ICONDIR_SIZE + i * ICONDIRENTRY_SIZE;
        // Also covers the hot-spot reads in the second loop, which address the same entries
        // without checking.
        if (!in.has(entry, ICONDIRENTRY_SIZE)) return ends_inside("its image directory");
        const std::uint32_t size = *in.u32(entry + 8);
        // Relative to the start of this container, which in an animated cursor is the icon chunk's
        // data rather than the file.
        const std::uint32_t offset = *in.u32(entry + 12);
        const auto payload = in.slice(offset, size);
        if (!payload) return fail(FailureKind::cut_short, "image " + std::to_string(i + 1) + " lies outside the file");
        // Entries that point to the same bytes are each counted, so repeating one large image in
        // the directory still uses up the budget.
        Outcome<StoredImage> image = measure_entry_image(*payload, reading.budget);
        if (!image) return image.failure();
        stored.push_back(std::move(*image));
    }
    const auto area = [](const StoredImage& image) { return std::int64_t{image.width} * image.height; };
    // max_element returns the first of equal areas, so directory order breaks ties, whatever the
    // depths. The list is not empty, as a count of 0 was refused above.
    const auto shown = static_cast<std::size_t>(
        std::max_element(stored.begin(), stored.end(), [&](const auto& a, const auto& b) { return area(a) < area(b); }) -
        stored.begin());

    CursorFile file;
    file.type = *type == icon_container::TYPE_ICON ? CursorFileType::icon : CursorFileType::cursor;
    const CursorPixels pixels = reading.options.pixels;
    for (std::size_t i = 0; i < stored.size(); ++i) {
        if (pixels == CursorPixels::shown && i != shown) continue;
        CursorFrame frame;
        if (pixels != CursorPixels::none) {
            Outcome<RgbaImage> image =
                decode_entry_image(stored[i], pixels == CursorPixels::shown ? reading.options.shown_side : 0);
            if (!image) return image.failure();
            frame.image = std::move(*image);
        }
        frame.bits_per_pixel = stored[i].bits_per_pixel;
        // stored has one element per directory entry, so i is still the directory index when other
        // images are skipped.
        const std::size_t entry = ICONDIR_SIZE + i * ICONDIRENTRY_SIZE;
        if (*type == icon_container::TYPE_CURSOR) {
            frame.hot_x = *in.u16(entry + 4);
            frame.hot_y = *in.u16(entry + 6);
        } else {
            // Taken from the stored size, because the decoded image may be reduced or empty: 32
            // gives 16, and so does 33.
            frame.hot_x = static_cast<std::uint16_t>(stored[i].width / 2);
            frame.hot_y = static_cast<std::uint16_t>(stored[i].height / 2);
        }
        file.frames.push_back(std::move(frame));
    }
    return file;
}

struct Chunk {
    // Offset of the four-character id within the level that was split, so it must be tested with a
    // Reader over that same level. The data beside it leaves out the 8-byte chunk header.
    std::size_t id_at;
    std::span<const std::uint8_t> data;
};

// The chunks of one RIFF level, each padded to an even length.
Outcome<std::vector<Chunk>> chunks(std::span<const std::uint8_t> level, std::size_t base) {
    const bytes::Reader in(level);
    std::vector<Chunk> found;
    std::size_t at = 0;
    // Fewer than 8 bytes left over cannot hold a chunk header and are ignored. Each pass moves on
    // by at least 8, so empty chunks cannot stall the loop.
    while (in.has(at, 8)) {
        const std::uint32_t size = *in.u32(at + 4);
        const auto data = in.slice(at + 8, size);
        if (!data) {
            return fail(FailureKind::cut_short,
                        "a chunk at offset " + std::to_string(base + at) + " runs past the end of the file");
        }
        found.push_back({at, *data});
        // A chunk of 5 bytes moves on by 8 + 5 + 1 = 14. The pad byte is not required to exist, as
        // only the data was checked.
        at += 8 + std::size_t{size} + (size & 1);
    }
    return found;
}

std::vector<std::uint32_t> u32_entries(std::span<const std::uint8_t> data) {
    const bytes::Reader in(data);
    // Rounds down, so 10 bytes give two values and the last two bytes are dropped.
    std::vector<std::uint32_t> values(data.size() / 4);
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = *in.u32(i * 4);
    return values;
}

// The list must not be empty, since the iterator is dereferenced; a successful read_icon_container
// returns at least one frame.
const CursorFrame& largest_image(const std::vector<CursorFrame>& images) {
    return *std::max_element(images.begin(), images.end(), [](const auto& a, const auto& b) {
        return std::int64_t{a.image.width()} * a.image.height() < std::int64_t{b.image.width()} * b.image.height();
    });
}

// Relies on read_cursor having matched the ids at offsets 0 and 8, so the first 12 bytes exist.
Outcome<CursorFile> read_animated(std::span<const std::uint8_t> data, Reading& reading) {
    const bytes::Reader in(data);
    // A RIFF size past the end is tolerated, as the system's loader does:
    // the chunks themselves are checked one by one.
    const std::size_t riff_end = std::min<std::size_t>(data.size(), std::size_t{*in.u32(4)} + 8);
    // The inner min keeps the length from wrapping below zero: a RIFF size of 0 gives riff_end 8
    // and an empty form, refused later for its absent header.
    const auto form = data.subspan(12, riff_end - std::min<std::size_t>(riff_end, 12));

    CursorFile file;
    file.type = CursorFileType::animated;
    std::optional<bytes::Reader> header;
    std::vector<std::uint32_t> rates;
    // Optional, unlike the rates, so that an empty "seq " chunk counts as present and is refused
    // as too short, while an empty "rate" chunk means the default rate.
    std::optional<std::vector<std::uint32_t>> sequence;
    const bytes::Reader form_in(form);
    const Outcome<std::vector<Chunk>> form_chunks = chunks(form, 12);
    if (!form_chunks) return form_chunks.failure();
    // Chunks may come in any order, so the checks between them wait until the loop is over. A
    // repeated header, rate or sequence chunk replaces the earlier one, while frames of several
    // lists are appended.
    for (const Chunk& chunk : *form_chunks) {
        if (form_in.fourcc_is(chunk.id_at, "anih")) {
            if (chunk.data.size() < ANIHEADER_SIZE) return damaged("the animation header is too short");
            header.emplace(chunk.data);
        } else if (form_in.fourcc_is(chunk.id_at, "rate")) {
            rates = u32_entries(chunk.data);
        } else if (form_in.fourcc_is(chunk.id_at, "seq ")) {
            sequence = u32_entries(chunk.data);
        } else if (form_in.fourcc_is(chunk.id_at, "LIST") && bytes::Reader(chunk.data).fourcc_is(0, "fram")) {
            const auto list = chunk.data.subspan(4);
            const bytes::Reader list_in(list);
            // The base serves the error text only: 12 bytes before the form, then 8 of chunk
            // header and 4 of "fram". A LIST at 44 in the form has its first chunk at file offset
            // 68.
            const Outcome<std::vector<Chunk>> icons = chunks(list, 12 + chunk.id_at + 12);
            if (!icons) return icons.failure();
            for (const Chunk& icon : *icons) {
                if (!list_in.fourcc_is(icon.id_at, "icon")) continue;
                Outcome<CursorFile> images = read_icon_container(icon.data, reading);
                if (!images) return images.failure();
                // Copies the frame, and has to do so before the next line moves the vector away.
                file.frames.push_back(largest_image(images->frames));
                file.frame_sizes.push_back(std::move(images->frames));
            }
        }
    }
    if (!header) return damaged("the animated cursor has no animation header");
    const std::uint32_t frame_count = *header->u32(4);
    const std::uint32_t step_count = *header->u32(8);
    const std::uint32_t default_rate = *header->u32(28);
    const std::uint32_t flags = *header->u32(32);
    if (!(flags & AF_ICON)) return unsupported("animated cursors whose frames are raw bitmaps are not supported");
    if (file.frames.empty()) return damaged("the animated cursor holds no frame");
    // Once the two counts agree, frame_count can serve as the bound for the sequence's indices
    // below.
    if (frame_count != file.frames.size()) {
        return damaged("the animation header announces " + std::to_string(frame_count) + " frames but the file holds " +
                       std::to_string(file.frames.size()));
    }
    if (step_count == 0) return damaged("the animation has no step");
    if (sequence) {
        // Checked before the resize, so the resize can only shrink the table and a huge step count
        // allocates nothing.
        if (sequence->size() < step_count) return damaged("the sequence is shorter than the animation");
        sequence->resize(step_count);
        for (std::uint32_t index : *sequence) {
            if (index >= frame_count) return damaged("the sequence names a frame the file does not hold");
        }
        file.sequence = std::move(*sequence);
    } else {
        // Without a sequence, steps show the frames in file order: 3 steps over 5 frames play 0,
        // 1, 2.
        if (step_count > frame_count) return damaged("the animation has more steps than frames and no sequence");
        for (std::uint32_t i = 0; i < step_count; ++i) file.sequence.push_back(i);
    }
    if (rates.empty()) {
        // step_count comes from the header, but by now it is no larger than the stored sequence or
        // the number of frames, which bounds this allocation. Keep this after the sequence checks.
        file.rates_jiffies.assign(step_count, default_rate);
    } else {
        if (rates.size() < step_count) return damaged("the rate table is shorter than the animation");
        rates.resize(step_count);
        file.rates_jiffies = std::move(rates);
    }
    return file;
}

}  // namespace

Outcome<CursorFile> read_cursor(std::span<const std::uint8_t> bytes, CursorReadOptions options) {
    const bytes::Reader in(bytes);
    Reading reading{options, {}};
    if (in.fourcc_is(0, "RIFF")) {
        if (!in.fourcc_is(8, "ACON")) return unsupported("this RIFF file is not an animated cursor");
        return read_animated(bytes, reading);
    }
    // Input shorter than six bytes that does not start with "RIFF" is refused there as cut_short.
    return read_icon_container(bytes, reading);
}

CursorReadResult read_cursor_file(std::span<const std::uint8_t> bytes, CursorReadOptions options) {
    Outcome<CursorFile> read = read_cursor(bytes, options);
    // The failure's kind is dropped here. ok() tests for an empty text, so every Failure must
    // carry one that is not empty.
    if (!read) return {{}, read.failure().text};
    return {std::move(*read), {}};
}

}  // namespace quorvel
