#include "formats/resample.h"
#include "tests/formats/byte_helpers.h"

#include <gtest/gtest.h>

using namespace quorvel;
using quorvel::testing::gradient_image;

namespace {

RgbaImage checkerboard(int width, int height) {
    RgbaImage image(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint8_t v = (x + y) % 2 ? 255 : 0;
            image.set_pixel(x, y, {v, v, v, 255});
        }
    }
    return image;
}

}  // namespace

TEST(Resample, SameSizeGivesTheSameImageButForTheColourOfInvisiblePixels) {
    RgbaImage expected = gradient_image(32, 32);
    const RgbaImage resized = resize_lanczos3(expected, 32, 32);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            if (expected.pixel(x, y).a == 0) expected.set_pixel(x, y, {0, 0, 0, 0});
        }
    }
    EXPECT_EQ(resized, expected);
}

TEST(Resample, FlatColourStaysFlatAtAnySize) {
    const Rgba colour{10, 200, 30, 180};
    for (auto [w, h] : {std::pair{32, 32}, {7, 90}, {64, 64}, {1, 1}}) {
        EXPECT_EQ(resize_lanczos3(RgbaImage(100, 50, colour), w, h), RgbaImage(w, h, colour)) << w << "x" << h;
    }
}

TEST(Resample, StrongReductionAveragesInsteadOfAliasing) {
    const RgbaImage small = resize_lanczos3(checkerboard(1200, 800), 32, 32);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const Rgba p = small.pixel(x, y);
            ASSERT_NEAR(p.r, 128, 3) << x << "," << y;
            ASSERT_EQ(p.a, 255);
        }
    }
}

TEST(Resample, TransparentPixelsLendNoColour) {
    // Opaque red on the left, fully transparent green on the right.
    RgbaImage image(64, 64, {0, 255, 0, 0});
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 32; ++x) image.set_pixel(x, y, {255, 0, 0, 255});
    }
    const RgbaImage small = resize_lanczos3(image, 20, 20);
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 20; ++x) {
            const Rgba p = small.pixel(x, y);
            if (p.a > 0) {
                EXPECT_EQ(p.g, 0) << x << "," << y;
                EXPECT_EQ(p.r, 255) << x << "," << y;
            }
        }
    }
    EXPECT_EQ(small.pixel(0, 0).a, 255);
    EXPECT_EQ(small.pixel(19, 0).a, 0);
}

TEST(Resample, SqueezesToTheExactSizeAsked) {
    const RgbaImage out = resize_lanczos3(gradient_image(100, 50), 32, 32);
    EXPECT_EQ(out.width(), 32);
    EXPECT_EQ(out.height(), 32);
    // Left to right still rises in red, top to bottom in green.
    EXPECT_LT(out.pixel(2, 16).r, out.pixel(29, 16).r);
    EXPECT_LT(out.pixel(16, 2).g, out.pixel(16, 29).g);
}

TEST(Resample, AResamplerForOneSizeGivesWhatTheFunctionGivesForAnySize) {
    const LanczosResampler shrink(300, 200, 32, 32);
    for (auto [w, h] : {std::pair{300, 200}, {300, 201}, {64, 64}}) {
        const RgbaImage image = gradient_image(w, h);
        EXPECT_EQ(shrink.resize(image), resize_lanczos3(image, 32, 32)) << w << "x" << h;
    }
}
