// Xcursor files by exact offsets, and the images a theme keeps of a cursor:
// its sizes, premultiplied pixels, hot spots and delays.

#include "formats/xcursor_writer.h"

#include "formats/byte_io.h"

#include <gtest/gtest.h>

namespace quorvel {
namespace {

TEST(XcursorWriter, LaysOutTheHeaderTableAndImageChunks) {
    // Two images of different pixel counts, so that the second chunk's position depends on the
    // length of the first.
    const std::vector<XcursorImageChunk> images{{24, 2, 1, 1, 0, 50, {0x80402010u, 0xFF000000u}},
                                                {32, 1, 1, 0, 0, 70, {0x01020304u}}};
    const auto file = encode_xcursor(images);
    const bytes::Reader read(file);
    // 124 bytes: a 16-byte header and two 12-byte entries put the first chunk at 40, and its 36 +
    // 8 bytes put the second at 84. Asserted before the reads below, which go up to offset 123.
    ASSERT_EQ(file.size(), 16u + 2 * 12 + (36 + 8) + (36 + 4));
    EXPECT_TRUE(read.fourcc_is(0, "Xcur"));
    const std::pair<std::size_t, std::uint32_t> fields[] = {
        {4, 16},       {8, 0x10000},  {12, 2},                                      // file header
        {16, 0xfffd0002}, {20, 24},   {24, 40},  {28, 0xfffd0002}, {32, 32}, {36, 84},  // table
        {40, 36},      {44, 0xfffd0002}, {48, 24}, {52, 1}, {56, 2}, {60, 1}, {64, 1}, {68, 0}, {72, 50},
        {76, 0x80402010u}, {80, 0xFF000000u},
        {84, 36},      {88, 0xfffd0002}, {92, 32}, {96, 1}, {100, 1}, {104, 1}, {108, 0}, {112, 0}, {116, 70},
        {120, 0x01020304u}};
    // The pixel words come back exactly as given, even 0x01020304, whose colours exceed its alpha:
    // the encoder neither premultiplies nor corrects them.
    for (const auto& [offset, value] : fields) EXPECT_EQ(read.u32(offset), value) << "at " << offset;
}

TEST(XcursorThemeImages, KeepsTheThemeSizesAndTheFilesLargerOnesPremultiplied) {
    CursorFile file;
    // Both hot spots lie on the last column, where scaling could most easily push them outside the
    // image.
    file.frames.push_back({RgbaImage(32, 32, {255, 128, 0, 128}), 31, 0});
    file.frames.push_back({RgbaImage(256, 256, {255, 128, 0, 128}), 255, 0});
    const auto images = xcursor_theme_images(file);
    ASSERT_TRUE(images) << images.failure().text;
    std::vector<std::uint32_t> sizes;
    for (const auto& image : *images) sizes.push_back(image.nominal_size);
    // 24, 48, 64 and 96 are not in the file and have to be made from its images; 256 is there
    // because the file has it.
    EXPECT_EQ(sizes, (std::vector<std::uint32_t>{24, 32, 48, 64, 96, 256}));
    // Half alpha halves each channel; the hot spot moves with the size.
    EXPECT_EQ(images->front().pixels[0], 0x80804000u);
    EXPECT_EQ(images->front().xhot, 23u);
    EXPECT_EQ(images->back().xhot, 255u);
    for (const auto& image : *images) EXPECT_EQ(image.delay_ms, 0u);
}

TEST(XcursorThemeImages, AnAnimationKeepsEveryStepAndItsDelayInMilliseconds) {
    CursorFile file;
    file.type = CursorFileType::animated;
    for (const std::uint8_t shade : {10, 20}) {
        file.frames.push_back({RgbaImage(32, 32, {shade, shade, shade, 255}), 0, 0});
        // Each frame is entered in both lists, at the same index, with a single size.
        file.frame_sizes.push_back({file.frames.back()});
    }
    // Three steps over two frames: the result follows the sequence, so shade 20 comes first and
    // again last.
    file.sequence = {1, 0, 1};
    file.rates_jiffies = {1, 6, 0};
    const auto images = xcursor_theme_images(file);
    ASSERT_TRUE(images) << images.failure().text;
    ASSERT_EQ(images->size(), 3 * XCURSOR_THEME_SIZES.size());
    // One jiffy is 1000 / 60 = 16.67 ms, rounded to 17, and six are 100 ms. A zero rate stays
    // zero.
    const std::uint32_t delays[] = {17, 100, 0};
    const std::uint32_t shades[] = {20, 10, 20};
    for (std::size_t i = 0; i < images->size(); ++i) {
        // Images are grouped by size with the steps in order inside each group: i / 3 picks the
        // size and i % 3 the step. Index 4 is the second step of the second size.
        EXPECT_EQ((*images)[i].delay_ms, delays[i % 3]) << i;
        EXPECT_EQ((*images)[i].pixels[0] & 0xFF, shades[i % 3]) << i;
        EXPECT_EQ((*images)[i].nominal_size, static_cast<std::uint32_t>(XCURSOR_THEME_SIZES[i / 3])) << i;
    }
}

}  // namespace
}  // namespace quorvel
