#include "formats/cursor_at_size.h"

#include "formats/resample.h"

#include <gtest/gtest.h>

#include <vector>

namespace quorvel {
namespace {

std::vector<CursorFrame> frames_of(const std::vector<std::pair<int, int>>& sides) {
    std::vector<CursorFrame> frames;
    for (const auto& [width, height] : sides) frames.push_back({RgbaImage(width, height), 0, 0});
    return frames;
}

TEST(SourceForSize, TakesTheExactSizeElseTheNearestLargerElseTheLargest) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> sides;
        int size;
        std::size_t expected;
    };
    const Case cases[] = {
        {"exact", {{16, 16}, {32, 32}, {96, 96}, {256, 256}}, 96, 2},
        {"shrinks the nearest larger, not a smaller", {{16, 16}, {32, 32}, {96, 96}, {256, 256}}, 24, 1},
        {"skips a smaller that is nearer", {{16, 16}, {32, 32}, {96, 96}, {256, 256}}, 48, 2},
        {"larger than all grows the largest", {{16, 16}, {32, 32}, {96, 96}, {256, 256}}, 300, 3},
        {"smaller than all shrinks the smallest", {{16, 16}, {32, 32}, {96, 96}}, 8, 0},
        {"directory order does not matter", {{256, 256}, {16, 16}, {64, 64}}, 48, 2},
        {"largest of smaller ones, not the first", {{16, 16}, {24, 24}}, 48, 1},
        {"one image serves every size", {{32, 32}}, 96, 0},
        {"first of two of the same size", {{32, 32}, {32, 32}}, 32, 0},
        {"known by the longer side", {{48, 24}, {32, 32}}, 40, 0},
    };
    for (const Case& c : cases) {
        const auto frames = frames_of(c.sides);
        EXPECT_EQ(source_for_size(frames, c.size), c.expected) << c.name;
    }
}

TEST(SidesAtSize, KeepTheAspectWithAtLeastOnePixel) {
    struct Case {
        int width, height, size;
        std::array<int, 2> expected;
    };
    const Case cases[] = {
        {32, 32, 24, {24, 24}}, {32, 32, 96, {96, 96}}, {48, 24, 24, {24, 12}},
        {10, 32, 24, {8, 24}},  // 7.5 rounds up
        {1, 100, 24, {1, 24}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sides_at_size(RgbaImage(c.width, c.height), c.size), c.expected)
            << c.width << "x" << c.height << " at " << c.size;
    }
}

TEST(CursorSizer, KeepsAnExactImageAndResamplesTheChosenSourceWithItsHotSpot) {
    const std::vector<CursorFrame> images{{RgbaImage(16, 16, {1, 0, 0, 255}), 3, 4},
                                          {RgbaImage(32, 32, {0, 200, 0, 255}), 31, 16},
                                          {RgbaImage(64, 32, {0, 0, 200, 128}), 10, 20}};
    CursorSizer sizer;
    const CursorFrame exact = sizer.at_size(images, 32);
    EXPECT_EQ(exact.image, images[1].image);
    EXPECT_EQ(exact.hot_x, 31);

    const CursorFrame shrunk = sizer.at_size(images, 24);
    EXPECT_EQ(shrunk.image, resize_lanczos3(images[1].image, 24, 24));
    EXPECT_EQ(shrunk.hot_x, 23);  // 23.25, inside the image
    EXPECT_EQ(shrunk.hot_y, 12);

    const CursorFrame wide = sizer.at_size(images, 96);
    EXPECT_EQ(wide.image, resize_lanczos3(images[2].image, 96, 48));
    EXPECT_EQ(wide.hot_x, 15);
    EXPECT_EQ(wide.hot_y, 30);
}

TEST(CursorSizer, FramesOfOneSizeEachGetTheirOwnPixels) {
    // The weights are shared between frames; the pixels must not be.
    RgbaImage first(40, 40, {250, 0, 0, 255});
    RgbaImage second(40, 40, {0, 0, 250, 255});
    second.set_pixel(5, 5, {255, 255, 255, 0});
    CursorSizer sizer;
    for (const RgbaImage* image : {&first, &second, &first}) {
        const std::vector<CursorFrame> frame{{*image, 0, 0}};
        EXPECT_EQ(sizer.at_size(frame, 24).image, resize_lanczos3(*image, 24, 24));
    }
}

}  // namespace
}  // namespace quorvel
