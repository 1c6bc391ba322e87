/*
 * Writes small GIF files of known frames into a temporary folder, reads them back and compares
 * pixels, sizes, delays or error texts. `solid` and `halves` make the frames, `read_all` drains a
 * reader into its frames and its final error, and `picture` turns an image into rows of letters,
 * so that a failed expectation prints as a drawing. Two tests change the written bytes first, one
 * to empty a frame and one to cut the file short. The first still test takes the reader's own
 * composed frame as the truth the shrunken still has to match.
 */
#include "formats/gif_reader.h"
#include "formats/box_reduction.h"
#include "tests/support/gif_writer.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <vector>

namespace fs = std::filesystem;
using quorvel::Rgba;
using quorvel::RgbaImage;
using quorvel::GifReader;
using quorvel::testing::GifFrame;
using quorvel::testing::TempFolder;
using quorvel::testing::write_gif;

namespace {

// Positions in `palette` below. The frames store these numbers while the expectations use the
// pixel colours, so the palette's order and both sets of constants have to change together.
constexpr std::uint8_t red = 0, green = 1, blue = 2, white = 3;
constexpr Rgba red_pixel{255, 0, 0, 255}, blue_pixel{0, 0, 255, 255}, white_pixel{255, 255, 255, 255}, clear{};

// Green is the background colour: a composition that paints it is wrong.
const std::vector<quorvel::testing::GifColour> palette{{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};

// Nothing ties the rectangle to a canvas: a caller may place it so that it overhangs, as the
// clipping test does.
GifFrame solid(int left, int top, int width, int height, std::uint8_t index, int disposal = 0) {
    GifFrame frame{left, top, width, height, {}, disposal};
    frame.indices.assign(static_cast<std::size_t>(width * height), index);
    return frame;
}

// Left half `left_index`, right half `right_index`.
GifFrame halves(int width, int height, std::uint8_t left_index, std::uint8_t right_index) {
    GifFrame frame = solid(0, 0, width, height, left_index);
    // The right half starts at width / 2, rounded down: columns 2 and 3 for a width of 4, and one
    // column more than the left half for an odd width.
    for (int y = 0; y < height; ++y)
        for (int x = width / 2; x < width; ++x) frame.indices[static_cast<std::size_t>(y * width + x)] = right_index;
    return frame;
}

// Frames read before a failure are kept beside the error, so a test can check both.
struct Read {
    std::vector<RgbaImage> frames;
    std::string error;
};

Read read_all(const fs::path& path) {
    Read read;
    std::ifstream in(path, std::ios::binary);
    // A stream-buffer iterator takes the bytes as they are, where `>>` would skip those that look
    // like white space.
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    GifReader reader(bytes);
    while (reader.next_frame()) read.frames.push_back(reader.frame());
    // Asked for once next_frame has returned false, which it does at a proper end as well as at a
    // failure; the text tells the two apart.
    read.error = reader.error();
    return read;
}

// The pixels of `image` as rows of the given legend, for readable expectations.
std::vector<std::string> picture(const RgbaImage& image) {
    std::vector<std::string> rows;
    for (int y = 0; y < image.height(); ++y) {
        std::string row;
        for (int x = 0; x < image.width(); ++x) {
            const Rgba p = image.pixel(x, y);
            // Any other colour becomes '?', the green background included, so a canvas wrongly
            // painted with it shows up in the comparison.
            row += p == red_pixel ? 'R' : p == blue_pixel ? 'B' : p == white_pixel ? 'W' : p == clear ? '.' : '?';
        }
        rows.push_back(row);
    }
    return rows;
}

}  // namespace

TEST(GifReader, AFrameDisposedToTheBackgroundLeavesTransparencyNotTheBackgroundColour) {
    TempFolder folder;
    // Disposal 2 clears the first frame's area before the second is drawn. The second covers only
    // columns 2 and 3 of rows 2 and 3, so the other twelve pixels show what the clearing left.
    write_gif(folder / "a.gif", 4, 4, palette, {solid(0, 0, 4, 4, red, 2), solid(2, 2, 2, 2, blue)}, green);
    const Read read = read_all(folder / "a.gif");
    ASSERT_EQ(read.error, "");
    ASSERT_EQ(read.frames.size(), 2u);
    EXPECT_EQ(picture(read.frames[0]), (std::vector<std::string>{"RRRR", "RRRR", "RRRR", "RRRR"}));
    EXPECT_EQ(picture(read.frames[1]), (std::vector<std::string>{"....", "....", "..BB", "..BB"}));
}

TEST(GifReader, EachFrameTellsItsOwnDelayWithTheFastestShownAsBrowsersShowThem) {
    const struct {
        int centiseconds;
        std::uint32_t milliseconds;
    } cases[] = {
        {0, 100},    // no delay: as fast as a browser allows, which is 100 ms
        {1, 100},    // 10 ms: taken the same way
        {2, 20},     // the shortest delay browsers keep
        {7, 70},
        {250, 2500},
    };
    TempFolder folder;
    std::vector<GifFrame> frames;
    // The frames differ in nothing but their delay and are written in the table's order, so the
    // n-th frame read belongs to the n-th case.
    for (const auto& c : cases) {
        frames.push_back(solid(0, 0, 2, 2, red));
        frames.back().delay_centiseconds = c.centiseconds;
    }
    write_gif(folder / "delays.gif", 2, 2, palette, frames);
    std::ifstream in(folder / "delays.gif", std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    GifReader reader(bytes);
    for (const auto& c : cases) {
        ASSERT_TRUE(reader.next_frame()) << reader.error();
        // The delay is that of the frame next_frame has just moved to, so it is checked before the
        // next call.
        EXPECT_EQ(reader.frame_delay_ms(), c.milliseconds) << c.centiseconds << " centiseconds";
    }
    EXPECT_FALSE(reader.next_frame());
}

TEST(GifReader, FramesAfterAnOpaqueFirstFrameKeepTheirTransparency) {
    TempFolder folder;
    GifFrame see_through = halves(4, 2, white, blue);
    see_through.transparent_index = white;
    // The first frame covers everything and is then restored to the empty canvas.
    write_gif(folder / "b.gif", 4, 2, palette, {solid(0, 0, 4, 2, red, 3), see_through, solid(0, 0, 1, 1, white)});
    const Read read = read_all(folder / "b.gif");
    ASSERT_EQ(read.frames.size(), 3u);
    EXPECT_EQ(picture(read.frames[0]), (std::vector<std::string>{"RRRR", "RRRR"}));
    EXPECT_EQ(picture(read.frames[1]), (std::vector<std::string>{"..BB", "..BB"}));
    // The second frame is left in place, and the third paints one pixel at the top left. White was
    // see-through in the second frame only; here the same index paints, because a transparent
    // index belongs to its own frame.
    EXPECT_EQ(picture(read.frames[2]), (std::vector<std::string>{"W.BB", "..BB"}));
}

TEST(GifReader, TransparentPixelsShowTheFrameBelowAndRestoringBringsItBack) {
    TempFolder folder;
    GifFrame over = halves(4, 2, white, blue);
    over.transparent_index = white;
    // Disposal 3 puts back what was there before this frame: RRBB turns into RRRR again, and the
    // last frame then whitens the first pixel of row 1, giving WRRR.
    over.disposal = 3;
    write_gif(folder / "c.gif", 4, 2, palette, {solid(0, 0, 4, 2, red, 1), over, solid(0, 1, 1, 1, white)});
    const Read read = read_all(folder / "c.gif");
    ASSERT_EQ(read.frames.size(), 3u);
    EXPECT_EQ(picture(read.frames[1]), (std::vector<std::string>{"RRBB", "RRBB"}));
    EXPECT_EQ(picture(read.frames[2]), (std::vector<std::string>{"RRRR", "WRRR"}));
}

TEST(GifReader, PlacesInterlacedRowsAndClipsFramesToTheCanvasWhichTheFirstFrameMayWiden) {
    TempFolder folder;
    GifFrame striped = solid(0, 0, 1, 10, red);
    for (int row = 0; row < 10; row += 3) striped.indices[static_cast<std::size_t>(row)] = blue;
    // An interlaced GIF stores ten rows in the order 0, 8, 4, 2, 6, 1, 3, 5, 7, 9. With rows 0, 3,
    // 6 and 9 blue, a reader that kept the stored order would show BRRRBRBRRB.
    striped.interlaced = true;
    // The screen says 1 x 8; the first frame is 10 rows high. The second frame overhangs the canvas.
    write_gif(folder / "d.gif", 1, 8, palette, {striped, solid(0, 8, 3, 5, white)});
    const Read read = read_all(folder / "d.gif");
    ASSERT_EQ(read.frames.size(), 2u);
    EXPECT_EQ(picture(read.frames[0]),
              (std::vector<std::string>{"B", "R", "R", "B", "R", "R", "B", "R", "R", "B"}));
    // The second frame covers rows 8 to 12 and columns 0 to 2. On the canvas of 1 x 10 only rows 8
    // and 9 of column 0 remain; a later frame does not widen it.
    EXPECT_EQ(picture(read.frames[1]),
              (std::vector<std::string>{"B", "R", "R", "B", "R", "R", "B", "R", "W", "W"}));
}

// A first frame without pixels has nothing to widen the canvas for, however
// far off it is placed: a few bytes would otherwise claim gigabytes. The
// writer makes no such frame, so one is made from a frame it writes.
TEST(GifReader, AnEmptyFirstFrameLeavesTheCanvasTheScreensSize) {
    TempFolder folder;
    write_gif(folder / "e.gif", 4, 2, palette, {solid(0, 0, 1, 1, blue), solid(0, 0, 4, 2, red)});
    std::ifstream in(folder / "e.gif", std::ios::binary);
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    // The signature and screen descriptor take 13 bytes. If the top bit of byte 10 is set, a
    // colour table of 3 x 2^(n + 1) bytes follows, n being the low three bits: four colours have n
    // = 1, so 12 bytes, and the search starts at 25.
    std::size_t at = 13 + ((bytes[10] & 0x80) ? 3u << ((bytes[10] & 7) + 1) : 0u);
    while (bytes[at] == 0x21) {  // extensions before the first image
        // Skips the introducer and the label, then hops over sub-blocks, each a length byte and
        // that many bytes, until a length of zero; the step after the loop passes that zero.
        for (at += 2; bytes[at] != 0; at += bytes[at] + 1u) {}
        ++at;
    }
    ASSERT_EQ(bytes[at], 0x2C);
    const std::uint8_t far_and_empty[8] = {0x20, 0x4E, 0, 0, 0, 0, 0x60, 0xEA};  // at x 20000, 0 x 60000
    // The eight bytes after the image separator are left, top, width and height, each low byte
    // first. Widening the canvas to them would take 20000 x 60000 pixels of 4 bytes, 4.8 GB.
    std::copy(std::begin(far_and_empty), std::end(far_and_empty), bytes.begin() + static_cast<std::ptrdiff_t>(at) + 1);

    GifReader reader(bytes);
    // The empty frame still counts as a frame, so the red one is the second.
    ASSERT_TRUE(reader.next_frame()) << reader.error();
    EXPECT_EQ(reader.frame().width(), 4);
    EXPECT_EQ(reader.frame().height(), 2);
    ASSERT_TRUE(reader.next_frame()) << reader.error();
    EXPECT_EQ(picture(reader.frame()), (std::vector<std::string>{"RRRR", "RRRR"}));
}

TEST(GifReader, ACutFileFailsAfterTheFramesBeforeTheCut) {
    TempFolder folder;
    write_gif(folder / "whole.gif", 8, 8, palette, {solid(0, 0, 8, 8, red), halves(8, 8, red, blue), solid(0, 0, 8, 8, blue)});
    std::ifstream in(folder / "whole.gif", std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    // Dropping one byte tests a missing trailer only if the trailer is the last byte.
    ASSERT_EQ(bytes.back(), ';') << "the trailer";

    const struct {
        const char* name;
        std::size_t bytes_dropped;
        std::size_t frames;
        const char* error;
    } cases[] = {
        {"inside the third frame", 12, 2, "Failed to read from given file (frame 3)"},
        {"only the trailer", 1, 3, "The GIF file is incomplete: it ends after frame 3 without its trailer"},
    };
    for (const auto& c : cases) {
        const fs::path cut = folder / "cut.gif";
        // The unnamed stream is closed at the end of this statement, so the cut file is complete
        // on disk before it is read. Each case overwrites the one before.
        std::ofstream(cut, std::ios::binary | std::ios::trunc) << bytes.substr(0, bytes.size() - c.bytes_dropped);
        const Read read = read_all(cut);
        EXPECT_EQ(read.frames.size(), c.frames) << c.name;
        EXPECT_EQ(read.error, c.error) << c.name;
    }
}

TEST(GifReader, NamesWhatIsWrongWithAFileThatIsNoGif) {
    TempFolder folder;
    std::ofstream(folder / "text.gif") << "plain text, no image";
    EXPECT_EQ(read_all(folder / "text.gif").error, "Data is not in GIF format");
}

namespace {

std::vector<std::uint8_t> bytes_of(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Anything short of full opacity counts, not just wholly transparent pixels.
bool has_clear_pixels(const RgbaImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y).a != 255) return true;
    return false;
}

}  // namespace

// A still is the first frame as the animation composes it, shrunk by the
// same blocks a decoder shrinks rows with, whatever the frame's placement,
// transparency or row order; its size is the whole screen's.
TEST(GifStill, IsTheFirstFrameOnTheScreenShrunkWhileRead) {
    TempFolder folder;
    GifFrame see_through = halves(10, 7, white, blue);
    see_through.left = 13, see_through.top = 5, see_through.transparent_index = white;
    GifFrame striped = solid(2, 1, 45, 30, red);  // wider and higher than the screen
    // The indices lie row after row, 45 to a row, so this turns every third row blue. Placed at
    // (2, 1), the frame widens the screen of 40 x 24 to 47 x 31.
    for (int row = 0; row < 30; row += 3) std::fill_n(striped.indices.begin() + row * 45, 45, blue);
    striped.interlaced = true;
    const struct {
        const char* name;
        GifFrame first;
    } cases[] = {{"covering the screen", solid(0, 0, 40, 24, red)},
                 {"inside it, with a transparent colour", see_through},
                 {"interlaced, widening the screen", striped}};
    for (const auto& c : cases) {
        // The white second frame would show in a still that read on past the first.
        write_gif(folder / "still.gif", 40, 24, palette, {c.first, solid(0, 0, 40, 24, white)});
        const auto bytes = bytes_of(folder / "still.gif");
        GifReader reader(bytes);
        ASSERT_TRUE(reader.next_frame()) << c.name << ": " << reader.error();
        // Refers to the reader's frame; next_frame is not called again, so it stays the first one
        // throughout the sides tried below.
        const RgbaImage& composed = reader.frame();
        for (const int side : {0, 1, 2}) {
            const auto still = quorvel::read_gif_still(bytes, side);
            ASSERT_TRUE(still.ok()) << c.name << ": " << still.failure().text;
            quorvel::BoxReduction expected(composed.width(), composed.height(),
                                           quorvel::reduction_factors(composed.width(), composed.height(), side));
            // Rows go in from top to bottom, at 4 bytes a pixel, whatever order the file stores
            // them in.
            for (int y = 0; y < composed.height(); ++y) expected.add_row(composed.bytes().data() + std::size_t{4} * composed.width() * y);
            EXPECT_EQ(still->image, expected.take()) << c.name << ", side " << side;
            EXPECT_EQ(still->width, composed.width()) << c.name;
            EXPECT_EQ(still->height, composed.height()) << c.name;
            // Judged on the frame at full size, since shrinking can blend a few clear pixels away.
            EXPECT_EQ(still->clear, has_clear_pixels(composed)) << c.name;
        }
    }
}

// 2^28 pixels of screen around one pixel: a few dozen bytes of file. For a
// cursor it comes out as a small picture, the screen never held whole.
TEST(GifStill, AHugeScreenAroundATinyFrameIsShrunkNotHeld) {
    TempFolder folder;
    write_gif(folder / "huge.gif", 16384, 16384, palette, {solid(0, 0, 1, 1, blue)});
    const auto still = quorvel::read_gif_still(bytes_of(folder / "huge.gif"), 32);
    ASSERT_TRUE(still.ok()) << still.failure().text;
    EXPECT_EQ(still->width, 16384);
    EXPECT_EQ(still->height, 16384);
    // 16384 / 128 = 128, so each pixel of the still stands for a block of 128 x 128.
    EXPECT_EQ(still->image.width(), 128);
    EXPECT_EQ(still->image.height(), 128);
    EXPECT_TRUE(still->clear);
    // The blue pixel's share of its block's alpha is 255 / 16384, about 0.016.
    EXPECT_EQ(still->image.pixel(0, 0).a, 0) << "one blue pixel in a block of 128 x 128 rounds to clear";
}
