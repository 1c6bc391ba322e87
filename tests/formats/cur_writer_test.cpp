#include "formats/cur_writer.h"
#include "tests/formats/byte_helpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

using namespace quorvel;
using quorvel::testing::gradient_image;
using quorvel::testing::u16_at;
using quorvel::testing::u32_at;

TEST(CurWriter, HeaderDirectoryAndBitmapHeaderOf32x32) {
    const auto file = encode_cur(gradient_image(32, 32), 40, 3);
    ASSERT_TRUE(file.ok()) << file.error;
    const auto& b = file.bytes;
    ASSERT_EQ(b.size(), 4286u);
    const std::vector<std::uint8_t> head(b.begin(), b.begin() + 22);
    EXPECT_EQ(head, (std::vector<std::uint8_t>{0, 0, 2, 0, 1, 0, 32, 32, 0, 0, 40, 0, 3, 0, 0xA8, 0x10, 0, 0,
                                               22, 0, 0, 0}));
    EXPECT_EQ(u32_at(b, 14), 4264u);
    // BITMAPINFOHEADER, field by field.
    const std::vector<std::uint32_t> header{40, 32, 64};
    for (std::size_t i = 0; i < header.size(); ++i) EXPECT_EQ(u32_at(b, 22 + 4 * i), header[i]);
    EXPECT_EQ(u16_at(b, 34), 1);
    EXPECT_EQ(u16_at(b, 36), 32);
    EXPECT_EQ(u32_at(b, 38), 0u);
    EXPECT_EQ(u32_at(b, 42), 4224u);
    for (std::size_t offset = 46; offset < 62; offset += 4) EXPECT_EQ(u32_at(b, offset), 0u) << offset;
}

TEST(CurWriter, ColourRowsBottomUpInBgraWithStraightAlpha) {
    const RgbaImage image = gradient_image(32, 32);
    const auto file = encode_cur(image, 0, 0);
    const auto& b = file.bytes;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const std::size_t at = 62 + static_cast<std::size_t>((31 - y) * 128 + x * 4);
            const Rgba p = image.pixel(x, y);
            ASSERT_EQ((Rgba{b[at + 2], b[at + 1], b[at], b[at + 3]}), p) << x << "," << y;
        }
    }
    // The top-left pixel opens the last colour row.
    EXPECT_EQ(b[4030], image.pixel(0, 0).b);
    EXPECT_EQ(b[4033], image.pixel(0, 0).a);
}

TEST(CurWriter, MaskBitIsSetBelowAlpha128AndLeftmostPixelIsTheHighBit) {
    RgbaImage image(32, 32, {10, 20, 30, 255});
    image.set_pixel(0, 0, {1, 2, 3, 127});    // top-left: bit 7 of the byte at 4282
    image.set_pixel(1, 0, {1, 2, 3, 128});    // stays opaque in the mask
    image.set_pixel(9, 0, {1, 2, 3, 0});      // second byte, bit 6
    image.set_pixel(31, 31, {1, 2, 3, 5});    // bottom-right: last bit of the first mask row
    const auto b = encode_cur(image, 0, 0).bytes;
    std::vector<std::uint8_t> mask(b.begin() + 4158, b.end());
    std::vector<std::uint8_t> expected(128, 0);
    expected[3] = 0x01;
    expected[124] = 0x80;
    expected[125] = 0x40;
    EXPECT_EQ(mask, expected);
}

TEST(CurWriter, TransparentImageKeepsColourAndMasksEverything) {
    const auto b = encode_cur(RgbaImage(32, 32, {200, 100, 50, 0}), 0, 0).bytes;
    EXPECT_EQ(std::vector<std::uint8_t>(b.begin() + 4158, b.end()), std::vector<std::uint8_t>(128, 0xFF));
    EXPECT_EQ((std::vector<std::uint8_t>(b.begin() + 62, b.begin() + 66)), (std::vector<std::uint8_t>{50, 100, 200, 0}));
}

TEST(CurWriter, HotSpotFieldsHoldAnySixteenBitValue) {
    for (auto [x, y] : {std::pair{0, 0}, {31, 31}, {40, 3}, {65535, 65535}}) {
        const auto b = encode_cur(RgbaImage(32, 32), static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y)).bytes;
        EXPECT_EQ(u16_at(b, 10), x);
        EXPECT_EQ(u16_at(b, 12), y);
    }
}

TEST(CurWriter, OtherSizesUseTheSameLayoutAndRefuseWhatTheFormatCannotHold) {
    const auto wide = encode_cur(RgbaImage(48, 20), 1, 2);
    ASSERT_TRUE(wide.ok());
    // 48 pixels: 192 colour bytes and a 6-byte mask padded to 8 per row.
    EXPECT_EQ(wide.bytes.size(), 6u + 16 + 40 + 20 * 192 + 20 * 8);
    EXPECT_EQ(wide.bytes[6], 48);
    EXPECT_EQ(wide.bytes[7], 20);
    EXPECT_EQ(encode_cur(RgbaImage(256, 256), 0, 0).bytes[6], 0);  // 0 stands for 256
    EXPECT_FALSE(encode_cur(RgbaImage(257, 32), 0, 0).ok());
    EXPECT_FALSE(encode_cur(RgbaImage(), 0, 0).ok());
}

TEST(CurWriter, MultiSizeFileScalesTheHotSpotPerEntryAndStoresTheLargestAsPng) {
    std::vector<RgbaImage> images{gradient_image(32, 32), gradient_image(48, 48), gradient_image(256, 256)};
    const auto file = encode_multi_size_cur(images, 31, 3, 32);
    ASSERT_TRUE(file.ok()) << file.error;
    const auto& b = file.bytes;
    ASSERT_EQ(u16_at(b, 4), 3);
    const std::vector<std::array<int, 4>> entries{{32, 31, 3, 0}, {48, 47, 5, 0}, {0, 248, 24, 1}};
    std::size_t expected_offset = 6 + 16 * 3;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::size_t at = 6 + 16 * i;
        EXPECT_EQ(b[at], entries[i][0]);
        EXPECT_EQ(u16_at(b, at + 4), entries[i][1]);
        EXPECT_EQ(u16_at(b, at + 6), entries[i][2]);
        EXPECT_EQ(u32_at(b, at + 12), expected_offset);
        EXPECT_EQ(b[expected_offset] == 0x89 && b[expected_offset + 1] == 'P', entries[i][3] == 1);
        expected_offset += u32_at(b, at + 8);
    }
    EXPECT_EQ(expected_offset, b.size());
    // The 32x32 entry is exactly the single-size file's image.
    const auto single = encode_cur(images[0], 31, 3).bytes;
    EXPECT_TRUE(std::equal(single.begin() + 22, single.end(), b.begin() + static_cast<std::ptrdiff_t>(u32_at(b, 18))));

    EXPECT_FALSE(encode_multi_size_cur({}, 0, 0, 32).ok());
    const std::vector<RgbaImage> too_large{RgbaImage(32, 32), RgbaImage(257, 257)};
    EXPECT_FALSE(encode_multi_size_cur(too_large, 0, 0, 32).ok());
}
