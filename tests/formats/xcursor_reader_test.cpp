/*
 * Tests the Xcursor reader, and the conversion of what it reads into Windows cursors. Files are
 * built in memory with xcursor_file; the reader's tests either damage, cut or overfill one and
 * expect a particular FailureKind, or check decoded pixels, hot spots and delays. The conversion
 * tests chain xcursor_file, read_xcursor_file and windows_cursor_of, and a conversion that
 * succeeds is read back with read_cursor_file. Each link needs the one before it, so the tests
 * assert success before they go on to use a result.
 */
#include "formats/byte_io.h"
#include "formats/cursor_reader.h"
#include "formats/xcursor_reader.h"
#include "formats/xcursor_to_windows.h"
#include "tests/formats/xcursor_builder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace quorvel;
using quorvel::testing::xcursor_file;
using quorvel::testing::XcursorFixtureImage;
using quorvel::testing::XcursorLayout;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Stores the value least significant byte first, as Xcursor fields are: 0x8000 becomes 00 80 00
// 00. The index is unchecked, so the four bytes from offset on must already exist.
void set_u32(Bytes& bytes, std::size_t offset, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[offset + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
}

// Offsets in a file of one image with the default layout.
constexpr std::size_t TOC = 16, CHUNK = 28;

// A 4 by 3 image of nominal size 24 with its hot spot at (1, 2). The file is 112 bytes: 28 up to
// the chunk, 36 of chunk header and 4 * 3 * 4 of pixels.
Bytes one_image() { return xcursor_file({XcursorFixtureImage{24, 4, 3, 1, 2}}); }

// Builds a fresh file for each change, so a case carries just its own damage and what the reader
// reports can be put down to it.
Bytes spoiled(const std::function<void(Bytes&)>& change) {
    Bytes bytes = one_image();
    change(bytes);
    return bytes;
}

// One row of the refusal table. Rows that leave out limits are read with the reader's default
// ones.
struct BadCase {
    const char* name;
    Bytes bytes;
    FailureKind kind;
    XcursorLimits limits = {};
};

// Turns a kind into a word so that a failed comparison prints something legible. Kinds without a
// case of their own share "other" and would compare equal, so a kind newly expected in a table
// needs its case here first.
std::string kind_name(FailureKind kind) {
    switch (kind) {
        case FailureKind::cut_short: return "cut_short";
        case FailureKind::too_large: return "too_large";
        case FailureKind::damaged: return "damaged";
        default: return "other";
    }
}

TEST(XcursorReader, RefusesEveryBrokenOrOversizedFileWithItsKind) {
    // 9000 entries are refused under the default limits, while the 3000 of a later test must pass;
    // a new default for the table has to stay between the two.
    std::vector<XcursorFixtureImage> thousands(9000, XcursorFixtureImage{1, 1, 1});
    // The kinds follow one rule: a size or position that points past the available bytes is
    // cut_short, a value that contradicts the format is damaged, and a well-formed file above a
    // limit is too_large. Height 5 in the 4 by 3 image asks for 80 pixel bytes where 48 are left,
    // hence cut_short. Sides of 0x7fff are still legal, so the gigapixel case also ends as
    // cut_short, whereas 0x8000 is damaged. The last row needs 576 + 1024 = 1600 pixels and allows
    // 1599.
    const BadCase cases[] = {
        {"empty", {}, FailureKind::cut_short},
        {"magic only in part", {'X', 'c', 'u'}, FailureKind::cut_short},
        {"a PNG's header", Bytes{0x89, 'P', 'N', 'G', 13, 10, 26, 10, 0, 0, 0, 13, 'I', 'H', 'D', 'R', 0},
         FailureKind::damaged},
        {"wrong magic", spoiled([](Bytes& b) { b[3] = 'x'; }), FailureKind::damaged},
        {"header shorter than its fields", spoiled([](Bytes& b) { set_u32(b, 4, 8); }), FailureKind::damaged},
        {"table past the end", xcursor_file({XcursorFixtureImage{24, 1, 1}}, XcursorLayout{16, 40}), FailureKind::cut_short},
        {"header size past the end", spoiled([](Bytes& b) { set_u32(b, 4, 1u << 30); }), FailureKind::cut_short},
        {"chunk past the end", spoiled([](Bytes& b) { set_u32(b, TOC + 8, 1u << 31); }), FailureKind::cut_short},
        {"image larger than its chunk", spoiled([](Bytes& b) { set_u32(b, CHUNK + 20, 5); }), FailureKind::cut_short},
        {"gigapixels announced in a few bytes",
         spoiled([](Bytes& b) { set_u32(b, CHUNK + 16, 0x7fff), set_u32(b, CHUNK + 20, 0x7fff); }), FailureKind::cut_short},
        {"chunk header not 36", spoiled([](Bytes& b) { set_u32(b, CHUNK, 40); }), FailureKind::damaged},
        {"chunk of another size than its entry", spoiled([](Bytes& b) { set_u32(b, CHUNK + 8, 32); }),
         FailureKind::damaged},
        {"zero width", spoiled([](Bytes& b) { set_u32(b, CHUNK + 16, 0); }), FailureKind::damaged},
        {"side above 0x7fff", spoiled([](Bytes& b) { set_u32(b, CHUNK + 20, 0x8000); }), FailureKind::damaged},
        {"hot spot beyond the image", spoiled([](Bytes& b) { set_u32(b, CHUNK + 24, 5); }), FailureKind::damaged},
        {"comments and no image", xcursor_file({}, XcursorLayout{16, std::nullopt, true}), FailureKind::damaged},
        {"more table entries than allowed", xcursor_file(thousands), FailureKind::too_large},
        {"more pixels than allowed", xcursor_file({XcursorFixtureImage{24, 24, 24}, XcursorFixtureImage{32, 32, 32}}),
         FailureKind::too_large, XcursorLimits{8192, 24 * 24 + 32 * 32 - 1}},
    };
    for (const BadCase& bad : cases) {
        const auto read = read_xcursor_file(bad.bytes, bad.limits);
        // Asserted, since the next line asks for the failure, which a successful result does not
        // have.
        ASSERT_FALSE(read.ok()) << bad.name;
        EXPECT_EQ(kind_name(read.failure().kind), kind_name(bad.kind)) << bad.name << ": " << read.failure().text;
    }
}

TEST(XcursorReader, ReportsAFileCutAtAnyByteAsCutShort) {
    // The 20-byte header and the comment put bytes into the file that hold no image data; a cut
    // inside those must be noticed as well.
    const Bytes whole = xcursor_file({XcursorFixtureImage{24, 3, 2, 1, 1, 30}, XcursorFixtureImage{32, 4, 4, 2, 2, 40}},
                                     XcursorLayout{20, std::nullopt, true});
    // Shows that the uncut file is good, so the failures below come from the cut alone.
    ASSERT_TRUE(read_xcursor_file(whole).ok());
    // Runs from the empty file to one byte short of the whole. The last step passes only if the
    // reader insists on the file's very last byte.
    for (std::size_t length = 0; length < whole.size(); ++length) {
        const auto read = read_xcursor_file(std::span(whole).first(length));
        ASSERT_FALSE(read.ok()) << length;
        EXPECT_EQ(kind_name(read.failure().kind), "cut_short") << length << ": " << read.failure().text;
    }
}

TEST(XcursorReader, GivesStraightPixelsHotSpotsAndDelaysInTableOrder) {
    // Size 32 stands before 24 so that a reader which sorted by size would be caught. Pixels are
    // premultiplied ARGB words, row by row from the top.
    const Bytes bytes = xcursor_file(
        {XcursorFixtureImage{32, 2, 2, 2, 1, 0, {0xff112233, 0x80404040, 0x00000000, 0x10ff0000}},
         XcursorFixtureImage{24, 1, 1, 0, 1, 70, {0x80402010}}},
        XcursorLayout{24, std::nullopt, true});
    const auto read = read_xcursor_file(bytes);
    ASSERT_TRUE(read.ok()) << read.failure().text;
    ASSERT_EQ(read->images.size(), 2u);
    const XcursorImage& first = read->images[0];
    EXPECT_EQ(first.nominal_size, 32u);
    EXPECT_EQ(first.delay_ms, 0u);
    // On the right edge, as the X library allows: moved onto the last column.
    EXPECT_EQ(first.frame.hot_x, 1);
    EXPECT_EQ(first.frame.hot_y, 1);
    EXPECT_EQ(first.frame.image.pixel(0, 0), (Rgba{0x11, 0x22, 0x33, 0xff}));
    // Undoing the premultiplication: 0x40 * 255 / 0x80 is 127.5, rounded up to 0x80.
    EXPECT_EQ(first.frame.image.pixel(1, 0), (Rgba{0x80, 0x80, 0x80, 0x80}));
    EXPECT_EQ(first.frame.image.pixel(0, 1), (Rgba{}));
    // A colour above its alpha is no premultiplied colour: full strength.
    EXPECT_EQ(first.frame.image.pixel(1, 1), (Rgba{0xff, 0, 0, 0x10}));
    EXPECT_EQ(read->images[1].nominal_size, 24u);
    EXPECT_EQ(read->images[1].delay_ms, 70u);
    // The three channels come out different, so a swap would show: 0x40, 0x20 and 0x10 at alpha
    // 0x80 give 127.5, 63.75 and 31.875, rounded to 0x80, 0x40 and 0x20.
    EXPECT_EQ(read->images[1].frame.image.pixel(0, 0), (Rgba{0x80, 0x40, 0x20, 0x80}));
}

// Distinct pixels per size and frame, so any mix-up shows.
XcursorFixtureImage coloured(std::uint32_t size, std::uint32_t frame, std::uint32_t delay) {
    // Size 32 gives an 8 by 9 image with its hot spot at x = 4 + frame, so frame 3 sits on the
    // last column, 7; a fourth step would be moved back onto it and look the same. The size goes
    // into the red byte of the first pixel and therefore has to stay below 256.
    const std::uint32_t side = size / 4;
    return {size, side, side + 1, side / 2 + frame, side / 3, delay,
            {0xff000000 | size << 16 | frame << 8 | 0x7f, 0x80000000 | frame << 16 | 0x40, 0}};
}

// Compares with the images as the Xcursor reader gave them, so both sides hold straight alpha and
// hot spots already moved inside the image.
void expect_same(const CursorFrame& written, const XcursorImage& source, const std::string& where) {
    EXPECT_EQ(written.image, source.frame.image) << where;
    EXPECT_EQ(written.hot_x, source.frame.hot_x) << where;
    EXPECT_EQ(written.hot_y, source.frame.hot_y) << where;
}

TEST(XcursorToWindows, KeepsEverySizeOfAStillCursorWithItsOwnHotSpot) {
    const auto read = read_xcursor_file(
        xcursor_file({coloured(96, 0, 0), coloured(24, 0, 0), coloured(48, 0, 0), XcursorFixtureImage{512, 2, 2}}));
    ASSERT_TRUE(read.ok());
    const auto converted = windows_cursor_of(*read);
    ASSERT_TRUE(converted.ok()) << converted.failure().text;
    EXPECT_FALSE(converted->animated);
    // The 512 entry has only 2 by 2 pixels: the nominal size decides what is dropped, not the
    // dimensions of the image.
    EXPECT_EQ(converted->notes, (std::vector<std::string>{"尺寸 512 超过 256 像素，Windows 光标无法容纳，已舍弃"}));
    const CursorReadResult back = read_cursor_file(converted->bytes);
    ASSERT_TRUE(back.ok()) << back.error;
    EXPECT_EQ(back.file.type, CursorFileType::cursor);
    ASSERT_EQ(back.file.frames.size(), 3u);
    // Smallest first.
    expect_same(back.file.frames[0], read->images[1], "24");
    expect_same(back.file.frames[1], read->images[2], "48");
    expect_same(back.file.frames[2], read->images[0], "96");
}

TEST(XcursorToWindows, KeepsFramesDelaysAndHotSpotsOfAnAnimationAtEverySize) {
    std::vector<XcursorFixtureImage> images;
    // In jiffies of 1/60 s these would be 6, 1, 1 and 60. The 256 size has 5 ms throughout, which
    // is raised to 1, so the rates expected below can only come from that size.
    const std::uint32_t delays[] = {100, 0, 17, 1000};
    for (std::uint32_t size : {64u, 32u}) {
        for (std::uint32_t frame = 0; frame < 4; ++frame) images.push_back(coloured(size, frame, delays[frame]));
    }
    // A 256 size: the largest a cursor holds, stored as PNG.
    for (std::uint32_t frame = 0; frame < 4; ++frame) {
        images.push_back({256, 256, 256, 255, 0, 5, {0xff000000 | frame}});
    }
    const auto read = read_xcursor_file(xcursor_file(images));
    ASSERT_TRUE(read.ok());
    const auto converted = windows_cursor_of(*read);
    ASSERT_TRUE(converted.ok()) << converted.failure().text;
    EXPECT_TRUE(converted->animated);
    EXPECT_TRUE(converted->notes.empty());
    const CursorReadResult back = read_cursor_file(converted->bytes);
    ASSERT_TRUE(back.ok()) << back.error;
    ASSERT_EQ(back.file.type, CursorFileType::animated);
    ASSERT_EQ(back.file.frame_sizes.size(), 4u);
    // The 256 size leads: it has as many frames as the others and is the largest.
    EXPECT_EQ(back.file.rates_jiffies, (std::vector<std::uint32_t>(4, 1)));
    // The file lists four frames of 64, then four of 32, then four of 256, hence the offsets 0, 4
    // and 8; within each written frame the sizes ascend.
    for (std::size_t frame = 0; frame < 4; ++frame) {
        const auto& sizes = back.file.frame_sizes[frame];
        ASSERT_EQ(sizes.size(), 3u);
        expect_same(sizes[0], read->images[4 + frame], "32, frame " + std::to_string(frame));
        expect_same(sizes[1], read->images[frame], "64, frame " + std::to_string(frame));
        expect_same(sizes[2], read->images[8 + frame], "256, frame " + std::to_string(frame));
    }
}

TEST(XcursorToWindows, TakesTheDelaysOfTheSizeWithMostFramesAndDropsSizesOutOfStep) {
    // Size 32 has three frames, 24 has two and 48 has one. The frame count outranks the size here:
    // 48 is larger than 32 and is still dropped.
    const auto read = read_xcursor_file(xcursor_file({coloured(32, 0, 100), coloured(32, 1, 0), coloured(32, 2, 1000),
                                                      coloured(24, 0, 40), coloured(24, 1, 40), coloured(48, 0, 40)}));
    ASSERT_TRUE(read.ok());
    const auto converted = windows_cursor_of(*read);
    ASSERT_TRUE(converted.ok()) << converted.failure().text;
    EXPECT_EQ(converted->notes, (std::vector<std::string>{"尺寸 24、48 的帧数与尺寸 32 的 3 帧不同，已舍弃"}));
    const CursorReadResult back = read_cursor_file(converted->bytes);
    ASSERT_TRUE(back.ok()) << back.error;
    // 100 ms is 6 jiffies; a zero delay the shortest the format holds.
    EXPECT_EQ(back.file.rates_jiffies, (std::vector<std::uint32_t>{6, 1, 60}));
    for (std::size_t frame = 0; frame < 3; ++frame) {
        ASSERT_EQ(back.file.frame_sizes[frame].size(), 1u);
        expect_same(back.file.frame_sizes[frame][0], read->images[frame], "frame " + std::to_string(frame));
    }
}

TEST(XcursorToWindows, KeepsAtMostTheSizesACursorHoldsOfThousands) {
    std::vector<XcursorFixtureImage> images;
    // Sizes 1 to 256 fit, which makes 256 frames; 257 to 3000 do not, which makes the 2744 in the
    // note. The note spells out four sizes and counts the rest in, so its length does not grow
    // with the file.
    for (std::uint32_t size = 1; size <= 3000; ++size) images.push_back({size, 1, 1});
    const auto read = read_xcursor_file(xcursor_file(images));
    ASSERT_TRUE(read.ok()) << read.failure().text;
    const auto converted = windows_cursor_of(*read);
    ASSERT_TRUE(converted.ok()) << converted.failure().text;
    ASSERT_EQ(converted->notes.size(), 1u);
    EXPECT_EQ(converted->notes[0], "尺寸 257、258、259、260 等 2744 个尺寸超过 256 像素，Windows 光标无法容纳，已舍弃");
    const CursorReadResult back = read_cursor_file(converted->bytes);
    ASSERT_TRUE(back.ok()) << back.error;
    EXPECT_EQ(back.file.frames.size(), 256u);
}

TEST(XcursorToWindows, RefusesAFileWithNoSizeACursorHolds) {
    // The file itself is sound, so reading succeeds and the refusal comes from the conversion.
    // Dropping a size with a note is enough only while another size remains.
    const auto read = read_xcursor_file(xcursor_file({XcursorFixtureImage{300, 300, 300}}));
    ASSERT_TRUE(read.ok());
    const auto converted = windows_cursor_of(*read);
    ASSERT_FALSE(converted.ok());
    EXPECT_EQ(converted.failure().kind, FailureKind::unsupported);
}

}  // namespace
