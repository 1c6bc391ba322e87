#include "engine/formats/image_completeness.h"
#include "tests/formats/gif_builder.h"

#include <gtest/gtest.h>

using namespace quorvel;
using Bytes = std::vector<std::uint8_t>;

namespace {

// The marker structure of a baseline JPEG: an APP1 segment whose embedded
// thumbnail carries its own end marker, tables, and entropy-coded data with
// a stuffed 0xFF and a restart marker.
Bytes jpeg_stream() {
    return {0xFF, 0xD8,                                      // SOI
            0xFF, 0xE1, 0x00, 0x08, 0xFF, 0xD8, 0x01, 0x02, 0xFF, 0xD9,  // APP1 with a thumbnail
            0xFF, 0xDB, 0x00, 0x04, 0x10, 0x20,              // DQT (shortened)
            0xFF, 0xDA, 0x00, 0x04, 0x01, 0x02,              // SOS
            0x12, 0xFF, 0x00, 0x34, 0xFF, 0xD0, 0x56, 0x78,  // entropy data
            0xFF, 0xFF, 0xD9};                               // fill byte, EOI
}

}  // namespace

TEST(ImageCompleteness, JpegMustReachItsEndMarker) {
    const Bytes whole = jpeg_stream();
    EXPECT_TRUE(jpeg_is_complete(whole));
    Bytes trailing = whole;
    trailing.insert(trailing.end(), {0, 0, 0});  // padding after the end is fine
    EXPECT_TRUE(jpeg_is_complete(trailing));
    // Cut anywhere before the final marker, the stream is incomplete, even
    // where the thumbnail's end marker is still there.
    for (std::size_t size = 0; size < whole.size() - 1; ++size) {
        EXPECT_FALSE(jpeg_is_complete(std::span(whole).first(size))) << size;
    }
    EXPECT_FALSE(jpeg_is_complete(Bytes{0x89, 'P', 'N', 'G'}));
}

TEST(ImageCompleteness, GifMustHoldItsFirstImageInFull) {
    std::vector<std::uint8_t> indices(600);
    for (std::size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<std::uint8_t>(i % 4);
    const Bytes whole = quorvel::testing::gif_file(30, 20, indices);
    EXPECT_TRUE(gif_first_image_is_complete(whole));
    EXPECT_TRUE(gif_first_image_is_complete(std::span(whole).first(whole.size() - 1)));  // trailer lost
    for (std::size_t size : {std::size_t{0}, std::size_t{12}, std::size_t{30}, whole.size() / 2, whole.size() - 2}) {
        EXPECT_FALSE(gif_first_image_is_complete(std::span(whole).first(size))) << size;
    }
    Bytes no_image(whole.begin(), whole.begin() + 25);
    no_image.push_back(0x3B);
    EXPECT_FALSE(gif_first_image_is_complete(no_image));
}
