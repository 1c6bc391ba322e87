#include "formats/cursor_reader.h"
#include "formats/ico_writer.h"
#include "formats/png.h"
#include "tests/formats/byte_helpers.h"

#include <gtest/gtest.h>

using namespace quorvel;
using quorvel::testing::gradient_image;
using quorvel::testing::u16_at;
using quorvel::testing::u32_at;

TEST(IcoWriter, HoldsSeveralSizesWithPngOnlyAtFullSize) {
    const std::vector<RgbaImage> images{gradient_image(16, 16), gradient_image(48, 24), gradient_image(255, 255),
                                        gradient_image(256, 256), gradient_image(256, 64)};
    const auto file = encode_ico(images);
    ASSERT_TRUE(file.ok()) << file.error;
    const auto& b = file.bytes;
    EXPECT_EQ(u16_at(b, 0), 0);
    EXPECT_EQ(u16_at(b, 2), 1);
    EXPECT_EQ(u16_at(b, 4), images.size());
    std::size_t expected_offset = 6 + 16 * images.size();
    for (std::size_t i = 0; i < images.size(); ++i) {
        SCOPED_TRACE(i);
        const std::size_t entry = 6 + 16 * i;
        EXPECT_EQ(b[entry], images[i].width() % 256);
        EXPECT_EQ(b[entry + 1], images[i].height() % 256);
        EXPECT_EQ(u16_at(b, entry + 4), 1);   // planes
        EXPECT_EQ(u16_at(b, entry + 6), 32);  // bits per pixel
        EXPECT_EQ(u32_at(b, entry + 12), expected_offset);
        const auto payload = std::span(b).subspan(expected_offset, u32_at(b, entry + 8));
        const bool full_size = images[i].width() == 256 || images[i].height() == 256;
        EXPECT_EQ(has_png_signature(payload), full_size);
        if (!full_size) {
            EXPECT_EQ(u32_at(b, expected_offset), 40u);
        }
        expected_offset += payload.size();
    }
    EXPECT_EQ(expected_offset, b.size());

    const auto read = read_cursor_file(b);
    ASSERT_TRUE(read.ok()) << read.error;
    ASSERT_EQ(read.file.frames.size(), images.size());
    for (std::size_t i = 0; i < images.size(); ++i) EXPECT_EQ(read.file.frames[i].image, images[i]) << i;
}

TEST(IcoWriter, RefusesWhatTheFormatCannotHold) {
    for (const auto& images : std::vector<std::vector<RgbaImage>>{
             {}, {RgbaImage(257, 16)}, {RgbaImage(16, 300)}, {gradient_image(16, 16), RgbaImage(0, 0)}}) {
        const auto file = encode_ico(images);
        EXPECT_FALSE(file.ok());
        EXPECT_TRUE(file.bytes.empty());
    }
    EXPECT_NE(encode_ico(std::vector{RgbaImage(512, 512)}).error.find("512x512"), std::string::npos);
}
