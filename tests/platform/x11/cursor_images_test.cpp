// Cursor files as X cursor images, for sizes and step counts no display or
// theme should be made to hold.

// GoogleTest before Xlib, whose macros (None, Bool) clash with its names.
#include <gtest/gtest.h>

#include "platform/x11/cursor_images.h"

namespace quorvel::platform::x11 {
namespace {

CursorFile animation(std::size_t steps) {
    CursorFile file;
    file.type = CursorFileType::animated;
    file.frames.push_back({RgbaImage(32, 32, {9, 9, 9, 255}), 0, 0});
    file.frame_sizes.push_back(file.frames);
    file.sequence.assign(steps, 0);
    file.rates_jiffies.assign(steps, 1);
    return file;
}

TEST(LiveImages, KeepsToSizesAPointerCanHave) {
    CursorFile file;
    file.frames.push_back({RgbaImage(32, 32, {9, 9, 9, 255}), 31, 31});
    const struct {
        int asked, shown, hot;
    } cases[] = {{100000, 256, 248}, {0, 1, 0}, {-5, 1, 0}};
    for (const auto& c : cases) {
        const auto images = live_images(file, c.asked);
        ASSERT_TRUE(images) << c.asked;
        ASSERT_EQ((*images)->nimage, 1);
        EXPECT_EQ(static_cast<int>((*images)->images[0]->width), c.shown) << c.asked;
        EXPECT_EQ(static_cast<int>((*images)->images[0]->xhot), c.hot) << c.asked;
    }
}

TEST(CursorImages, AnimationOfMoreStepsThanLibXcursorReadsIsRefusedBeforeAnyImageIsMade) {
    // One small frame shown seventy thousand times: a few bytes of file.
    const CursorFile file = animation(70000);
    EXPECT_FALSE(live_images(file, 24));
    EXPECT_FALSE(theme_images(file));
}

}  // namespace
}  // namespace quorvel::platform::x11
