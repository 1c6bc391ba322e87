// Live replacement on a real X server: what the pointer shows after the
// engine sets a kind, and after it restores the system cursors.

#include "engine/cursor_kinds.h"
#include "formats/ani_writer.h"
#include "formats/cur_writer.h"
#include "engine/system_cursors.h"
#include "tests/platform/x11/desktop_fixture.h"

#include <chrono>
#include <thread>

namespace quorvel::testing {
namespace {

// The fixture's display asks for 24 pixels: a cursor of that size is shown
// as it is.
using LiveCursorTest = DesktopTest;

TEST_F(LiveCursorTest, SetSpecificCursorShowsTheEnginesPixelsAndHotSpotUntilRestored) {
    const PointerImage theme_arrow = pointer_image();
    ASSERT_EQ(theme_arrow.name, "left_ptr");
    const RgbaImage image = marked_image(24, {0, 128, 255, 255});

    ASSERT_TRUE(set_specific_cursor(write_cur("arrow.cur", image, 5, 7), OCR_NORMAL));
    const PointerImage shown = pointer_image();
    EXPECT_EQ(shown.width, 24);
    EXPECT_EQ(shown.height, 24);
    EXPECT_EQ(shown.hot_x, 5);
    EXPECT_EQ(shown.hot_y, 7);
    EXPECT_EQ(shown.argb, x_pixels(image));
    // Still carrying its name, the cursor can be found again by the reload.
    EXPECT_EQ(shown.name, "left_ptr");

    ASSERT_TRUE(restore_system_cursor());
    EXPECT_EQ(pointer_image(), theme_arrow);
}

// Every kind is given a copy of one load; a copy shows what the file holds.
TEST_F(LiveCursorTest, SetSystemCursorShowsTheFileOnTheArrowThroughACopy) {
    const RgbaImage image = marked_image(24, {200, 30, 30, 255});
    ASSERT_TRUE(set_system_cursor(write_cur("all.cur", image, 3, 4)));
    const PointerImage shown = pointer_image();
    EXPECT_EQ(shown.hot_x, 3);
    EXPECT_EQ(shown.hot_y, 4);
    EXPECT_EQ(shown.argb, x_pixels(image));
    ASSERT_TRUE(restore_system_cursor());
}

TEST_F(LiveCursorTest, AnimatedCursorShowsEachFrameForItsDelay) {
    const RgbaImage red = marked_image(24, {255, 0, 0, 255});
    const RgbaImage green = marked_image(24, {0, 255, 0, 255});
    const std::vector<std::vector<std::uint8_t>> frames{encode_cur(red, 1, 1).bytes, encode_cur(green, 1, 1).bytes};
    constexpr std::uint32_t JIFFIES = 12;  // 200 ms
    ASSERT_TRUE(set_specific_cursor(write_file("busy.ani", encode_ani(frames, JIFFIES)), OCR_NORMAL));

    // Watch the pointer for a few steps and time each change of frame.
    using Clock = std::chrono::steady_clock;
    std::vector<std::pair<Clock::time_point, std::vector<std::uint32_t>>> changes;
    const auto until = Clock::now() + std::chrono::milliseconds(1300);
    while (Clock::now() < until) {
        auto pixels = pointer_image().argb;
        // X reports an animation's own 1x1 empty cursor until it shows the
        // first step.
        if (pixels == std::vector<std::uint32_t>{0}) continue;
        if (changes.empty() || changes.back().second != pixels) changes.emplace_back(Clock::now(), std::move(pixels));
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_GE(changes.size(), 4u);
    const bool red_first = changes[0].second == x_pixels(red);
    for (std::size_t i = 0; i < changes.size(); ++i) {
        EXPECT_EQ(changes[i].second, x_pixels((i % 2 == 0) == red_first ? red : green)) << "change " << i;
    }
    // The first change may come at any point of a step; the ones between
    // whole steps last the file's delay.
    for (std::size_t i = 2; i < changes.size(); ++i) {
        const auto step = std::chrono::duration_cast<std::chrono::milliseconds>(changes[i].first - changes[i - 1].first);
        EXPECT_NEAR(static_cast<double>(step.count()), 200.0, 60.0) << "step " << i;
    }
}

}  // namespace
}  // namespace quorvel::testing
