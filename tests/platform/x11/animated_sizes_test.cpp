// An animated cursor whose frames hold several sizes: the pointer shows the
// size the display asks for, and the theme holds the whole animation at every
// pointer size, so libXcursor plays the one nearest each program's.

#include "tests/platform/x11/desktop_fixture.h"

#include "engine/cursor_kinds.h"
#include "engine/cursor_scheme.h"
#include "formats/ani_writer.h"
#include "formats/cursor_sizes.h"
#include "formats/resample.h"
#include "engine/system_cursors.h"
#include "formats/xcursor_images.h"
#include "platform/x11/cursor_images.h"
#include "platform/x11/theme.h"

#include <X11/Xcursor/Xcursor.h>

#include <chrono>

namespace quorvel::testing {
namespace {

constexpr int SIZES[] = {16, 24, 48};
constexpr std::uint32_t JIFFIES = 6;  // 100 ms

// Frame `frame` at size index `size` in a colour of its own.
RgbaImage frame_image(int frame, std::size_t size) {
    return marked_image(SIZES[size], {static_cast<std::uint8_t>(60 + 100 * frame), static_cast<std::uint8_t>(40 * size), 9, 255});
}

class AnimatedSizesTest : public DesktopTest {
protected:
    // Two frames, each a cursor of the sizes in SIZES that `sizes` (indexes
    // into SIZES, one list per frame) names.
    std::filesystem::path write_animation(const std::vector<std::vector<std::size_t>>& sizes = {{0, 1, 2}, {0, 1, 2}}) {
        std::vector<std::vector<std::uint8_t>> frames;
        for (int frame = 0; frame < 2; ++frame) {
            std::vector<RgbaImage> images;
            for (const std::size_t size : sizes[static_cast<std::size_t>(frame)]) images.push_back(frame_image(frame, size));
            frames.push_back(multi_size_cur(images));
        }
        return write_file("busy.ani", encode_ani(frames, JIFFIES));
    }

    std::vector<std::uint32_t> pixels(const XcursorImage& image) {
        return {image.pixels, image.pixels + image.width * image.height};
    }
};

TEST_F(AnimatedSizesTest, PointerShowsTheFramesAtTheDisplaysSize) {
    // The fixture's display asks for 24.
    ASSERT_TRUE(set_specific_cursor(write_animation(), OCR_NORMAL));
    std::vector<std::vector<std::uint32_t>> seen;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(600);
    while (std::chrono::steady_clock::now() < until) {
        const PointerImage shown = pointer_image();
        // X shows an animation's own 1x1 empty cursor until its first step.
        if (shown.width == 1) continue;
        EXPECT_EQ(shown.width, 24);
        if (seen.empty() || seen.back() != shown.argb) seen.push_back(shown.argb);
    }
    ASSERT_GE(seen.size(), 2u);
    for (const auto& pixels : seen) {
        EXPECT_TRUE(pixels == x_pixels(frame_image(0, 1)) || pixels == x_pixels(frame_image(1, 1)));
    }
}

TEST_F(AnimatedSizesTest, ThemeHoldsTheWholeAnimationAtEverySize) {
    ASSERT_TRUE(set_permanent_cursor(write_animation(), OCR_WAIT));
    const auto file = platform::x11::icons_folder() / "Quorvel/cursors/watch";

    XcursorImages* all = XcursorFilenameLoadAllImages(file.c_str());
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(all->nimage, 2 * static_cast<int>(XCURSOR_THEME_SIZES.size()));
    XcursorImagesDestroy(all);
    // 16 is not among the theme's sizes: libXcursor plays the nearest, 24;
    // 32 is made from the frames' 48.
    const struct {
        int asked, played;
        std::size_t source;  // index into SIZES
    } plays[] = {{16, 24, 1}, {24, 24, 1}, {32, 32, 2}, {48, 48, 2}};
    for (const auto& play : plays) {
        XcursorImages* played = XcursorFilenameLoadImages(file.c_str(), play.asked);
        ASSERT_NE(played, nullptr);
        ASSERT_EQ(played->nimage, 2) << play.asked;
        for (int frame = 0; frame < 2; ++frame) {
            const XcursorImage& image = *played->images[frame];
            const RgbaImage source = frame_image(frame, play.source);
            EXPECT_EQ(static_cast<int>(image.width), play.played);
            EXPECT_EQ(image.delay, 100u);
            EXPECT_EQ(image.xhot, scale_hot_spot(static_cast<int>(play.source) + 1, source.width(), play.played));
            EXPECT_EQ(pixels(image), x_pixels(source.width() == play.played
                                                  ? source
                                                  : resize_lanczos3(source, play.played, play.played)))
                << "frame " << frame << " at " << play.asked;
        }
        XcursorImagesDestroy(played);
    }
}

TEST_F(AnimatedSizesTest, EachFrameIsMadeFromItsOwnNearestLargerImage) {
    // The first frame at 16 and 48, the second at 24 only.
    ASSERT_TRUE(set_permanent_cursor(write_animation({{0, 2}, {1}}), OCR_WAIT));
    const auto file = platform::x11::icons_folder() / "Quorvel/cursors/watch";

    // At 24 the first frame shrinks its 48, not its nearer 16; at 48 the
    // second, which has nothing larger, grows its 24.
    const struct {
        int size;
        std::size_t first, second;  // indexes into SIZES
    } plays[] = {{24, 2, 1}, {48, 2, 1}};
    const auto shown = [](const RgbaImage& image, int size) {
        return x_pixels(image.width() == size ? image : resize_lanczos3(image, size, size));
    };
    for (const auto& play : plays) {
        XcursorImages* played = XcursorFilenameLoadImages(file.c_str(), play.size);
        ASSERT_NE(played, nullptr);
        ASSERT_EQ(played->nimage, 2) << play.size;
        EXPECT_EQ(pixels(*played->images[0]), shown(frame_image(0, play.first), play.size)) << play.size;
        EXPECT_EQ(pixels(*played->images[1]), shown(frame_image(1, play.second), play.size)) << play.size;
        XcursorImagesDestroy(played);
    }
}

}  // namespace
}  // namespace quorvel::testing
