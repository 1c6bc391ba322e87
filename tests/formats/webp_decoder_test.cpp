/*
 * Runs decode_webp on files made by libwebp's encoder, as stills or wrapped into animations by
 * webp_animation. An optional target size makes the decoder shrink while it reads, so the results
 * are checked twice: width and height for the size stored in the file, image for the pixels really
 * delivered. For animations only the first frame counts, placed on its canvas. The last test cuts
 * files at every length and goes beyond the size limit.
 */
#include "formats/image_limits.h"
#include "formats/webp_decoder.h"
#include "tests/formats/byte_helpers.h"
#include "tests/formats/webp_builder.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace quorvel;
using quorvel::testing::gradient_image;
using quorvel::testing::webp_animation;
using quorvel::testing::webp_still;

TEST(Webp, LosslessStillsComeBackExactlyAndLossyOnesClose) {
    const RgbaImage image = gradient_image(37, 21);
    const auto lossless = decode_webp(webp_still(image, true));
    ASSERT_TRUE(lossless.ok()) << lossless.failure().text;
    ASSERT_EQ(lossless->image.width(), 37);
    ASSERT_EQ(lossless->image.height(), 21);
    // The encoder may change the colour under full transparency, nothing else.
    for (int y = 0; y < 21; ++y) {
        for (int x = 0; x < 37; ++x) {
            const Rgba p = image.pixel(x, y);
            // Under alpha 0 the decoded pixel is compared with itself and so passes with any
            // colour; the next line still checks its alpha.
            ASSERT_EQ(lossless->image.pixel(x, y), p.a == 0 ? lossless->image.pixel(x, y) : p) << x << ", " << y;
            ASSERT_EQ(lossless->image.pixel(x, y).a, p.a);
        }
    }
    EXPECT_TRUE(lossless->alpha);

    const RgbaImage opaque(40, 30, {200, 120, 40, 255});
    const auto lossy = decode_webp(webp_still(opaque, false));
    ASSERT_TRUE(lossy.ok()) << lossy.failure().text;
    EXPECT_FALSE(lossy->alpha);
    ASSERT_EQ(lossy->image.width(), 40);
    const Rgba p = lossy->image.pixel(20, 15);
    // Lossy coding may shift a flat colour slightly: the three channels together may be off by 12.
    EXPECT_LE(std::abs(p.r - 200) + std::abs(p.g - 120) + std::abs(p.b - 40), 12);
    EXPECT_EQ(p.a, 255);
}

TEST(Webp, ALargeStillIsScaledWhileDecodedAndKeepsItsStoredSize) {
    const auto file = webp_still(RgbaImage(400, 300, {10, 20, 30, 255}), true);
    // Four times the target must remain on each side. For 25 that is 100, and 300 / 100 allows a
    // factor of 3, with 400 / 3 rounded up to 134. For 75 it is 300, which leaves no room to
    // shrink, and 0 asks for full size.
    for (const auto& [target, width, height] : std::vector<std::tuple<int, int, int>>{{0, 400, 300}, {75, 400, 300}, {25, 134, 100}}) {
        SCOPED_TRACE(target);
        const auto decoded = decode_webp(file, target);
        ASSERT_TRUE(decoded.ok()) << decoded.failure().text;
        EXPECT_EQ(decoded->width, 400);
        EXPECT_EQ(decoded->height, 300);
        EXPECT_EQ(decoded->image.width(), width);
        EXPECT_EQ(decoded->image.height(), height);
        EXPECT_EQ(decoded->image.pixel(width / 2, height / 2), (Rgba{10, 20, 30, 255}));
    }
}

TEST(Webp, AnAnimationGivesItsFirstFrameOnTheCanvas) {
    // The first frame covers columns 2 to 5 and rows 4 to 5. The second would paint the whole
    // canvas blue, so a decoder that went on to it would fail both pixel checks below.
    const auto file = webp_animation(8, 6, {{RgbaImage(4, 2, {255, 0, 0, 255}), 2, 4}, {RgbaImage(8, 6, {0, 0, 255, 255}), 0, 0}});
    const auto decoded = decode_webp(file);
    ASSERT_TRUE(decoded.ok()) << decoded.failure().text;
    EXPECT_EQ(decoded->width, 8);
    EXPECT_EQ(decoded->height, 6);
    ASSERT_EQ(decoded->image.width(), 8);
    EXPECT_EQ(decoded->image.pixel(3, 5), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(decoded->image.pixel(0, 0).a, 0);
}

// Scaled as a still is, the frame laid where it belongs on a canvas of that
// scale: a canvas of 2^28 pixels around a small frame is never held whole.
TEST(Webp, AnAnimationsFirstFrameIsScaledOnItsCanvasWhileDecoded) {
    // At a third of the size, columns 100 to 140 become 33.3 to 46.7 and rows 60 to 90 become 20
    // to 30. The pixels checked below lie inside the frame, just left of it and just below it.
    const auto placed = decode_webp(webp_animation(400, 300, {{RgbaImage(40, 30, {255, 0, 0, 255}), 100, 60},
                                                              {RgbaImage(400, 300, {0, 0, 255, 255}), 0, 0}}),
                                    25);
    ASSERT_TRUE(placed.ok()) << placed.failure().text;
    EXPECT_EQ(placed->width, 400);
    EXPECT_EQ(placed->height, 300);
    ASSERT_EQ(placed->image.width(), 134);  // a third
    ASSERT_EQ(placed->image.height(), 100);
    EXPECT_EQ(placed->image.pixel(40, 25), (Rgba{255, 0, 0, 255})) << "inside the frame, at (33, 20) to (46, 30)";
    EXPECT_EQ(placed->image.pixel(32, 25).a, 0) << "left of it";
    EXPECT_EQ(placed->image.pixel(40, 30).a, 0) << "below it";

    // Held whole at four bytes a pixel, this canvas would take 2^30 bytes. Target 32 keeps 128 on
    // each side, a factor of 128, so the 8x6 frame is smaller than one block of the result.
    const auto huge = decode_webp(webp_animation(16384, 16384, {{gradient_image(8, 6), 0, 0}, {gradient_image(8, 6), 0, 0}}), 32);
    ASSERT_TRUE(huge.ok()) << huge.failure().text;
    EXPECT_EQ(huge->width, 16384);
    EXPECT_EQ(huge->image.width(), 128);
    EXPECT_EQ(huge->image.height(), 128);
}

TEST(Webp, EveryCutAndAnOversizedCanvasAreRefused) {
    for (const auto& file : {webp_still(gradient_image(9, 7), true), webp_still(gradient_image(9, 7), false),
                             webp_animation(8, 6, {{gradient_image(8, 6), 0, 0}, {gradient_image(4, 4), 2, 2}})}) {
        ASSERT_TRUE(decode_webp(file).ok());
        // Runs from an empty file to one that lacks just its last byte.
        for (std::size_t length = 0; length < file.size(); ++length) {
            const auto cut = decode_webp(std::span(file).first(length));
            ASSERT_FALSE(cut.ok()) << length << " of " << file.size();
            // A shortened file must be reported as broken or unknown; too_large would blame the
            // image's size for missing data.
            EXPECT_NE(cut.failure().kind, FailureKind::too_large) << length << ": " << cut.failure().text;
        }
    }
    // 400 million pixels, well above the 2^28 accepted above with a target. The frame itself is
    // tiny, so the refusal has to come from the canvas size.
    const auto huge = webp_animation(20000, 20000, {{gradient_image(8, 6), 0, 0}});
    EXPECT_EQ(decode_webp(huge).failure().text, image_too_large(20000, 20000));
    EXPECT_EQ(decode_webp(huge).failure().kind, FailureKind::too_large);
    // Animated cursors are RIFF files too, so the first four bytes are not enough: the form type
    // at bytes 8 to 11 must be checked as well.
    EXPECT_FALSE(has_webp_signature(std::vector<std::uint8_t>{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'A', 'C', 'O', 'N'}));
}
