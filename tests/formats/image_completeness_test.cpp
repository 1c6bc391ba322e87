#include "engine/formats/image_completeness.h"
#include "tests/formats/gif_builder.h"

#include <gtest/gtest.h>

using namespace quorvel;
using Bytes = std::vector<std::uint8_t>;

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
