// The theme on a real weston, as its pointer is drawn: weston on its X11
// backend in a window of the test's X server, started again after each
// change as weston reads weston.ini only when it starts, and a native
// Wayland program loading its theme through libwayland-cursor.

#include "tests/platform/x11/desktop_fixture.h"
#include "tests/platform/x11/session_programs.h"

#include "engine/cursor_kinds.h"
#include "engine/cursor_scheme.h"

#include <X11/Xutil.h>

#include <algorithm>
#include <memory>
#include <utility>

namespace quorvel::testing {
namespace {

namespace fs = std::filesystem;

#ifdef WAYLAND_CURSOR_CLIENT
constexpr const char* CLIENT = WAYLAND_CURSOR_CLIENT;
#else
constexpr const char* CLIENT = "";
#endif

// weston's window on the test screen, and a patch around the pointer's spot
// in it, big enough for a pointer of 24 with its hot spot anywhere.
constexpr int OUTPUT_WIDTH = 200;
constexpr int OUTPUT_HEIGHT = 200;
constexpr int SPOT_X = 100;
constexpr int SPOT_Y = 100;
constexpr int PATCH = 48;
constexpr int PATCH_X = SPOT_X - PATCH / 2;
constexpr int PATCH_Y = SPOT_Y - PATCH / 2;

// The pixels of the patch, 0xRRGGBB row by row; shown in a failure by where
// its drawn pixels lie and what they add up to.
struct Patch {
    std::vector<std::uint32_t> pixels;
    friend bool operator==(const Patch&, const Patch&) = default;
    friend void PrintTo(const Patch& patch, std::ostream* out) {
        int left = PATCH, top = PATCH, right = -1, bottom = -1;
        std::uint64_t sum = 0;
        for (int y = 0; y < PATCH && !patch.pixels.empty(); ++y) {
            for (int x = 0; x < PATCH; ++x) {
                const auto pixel = patch.pixels[static_cast<std::size_t>(y * PATCH + x)];
                if (pixel == 0) continue;
                left = std::min(left, x), top = std::min(top, y), right = std::max(right, x), bottom = std::max(bottom, y);
                sum += pixel;
            }
        }
        if (right < 0) *out << "nothing drawn";
        else *out << "drawn from (" << left << ", " << top << ") to (" << right << ", " << bottom << "), pixels adding up to " << sum;
    }
};

// What a pointer of `image` with its hot spot at (hot_x, hot_y) looks like
// on black at the spot.
Patch drawn_on_black(const RgbaImage& image, int hot_x, int hot_y) {
    Patch patch{std::vector<std::uint32_t>(PATCH * PATCH, 0)};
    const auto pixels = x_pixels(image);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const int at_x = x + PATCH / 2 - hot_x;
            const int at_y = y + PATCH / 2 - hot_y;
            patch.pixels[static_cast<std::size_t>(at_y * PATCH + at_x)] = pixels[static_cast<std::size_t>(y * image.width() + x)] & 0xffffff;
        }
    }
    return patch;
}

bool blank(const Patch& patch) {
    return std::all_of(patch.pixels.begin(), patch.pixels.end(), [](std::uint32_t pixel) { return pixel == 0; });
}

class WestonPointerTest : public DesktopTest {
protected:
    fs::path runtime() const { return home() / "runtime"; }

    // weston drawing on the test's X server: software rendering, so each
    // pixel is exactly the pointer's over the black background. Each start
    // has a socket of its own, so a ready socket is never the last one's.
    void start_weston() {
        weston_.reset();
        socket_ = "wayland-" + std::to_string(++starts_);
        weston_ = std::make_unique<Program>(
            std::vector<std::string>{"weston", "--backend=x11-backend.so", "--use-pixman", "--width=" + std::to_string(OUTPUT_WIDTH),
                                     "--height=" + std::to_string(OUTPUT_HEIGHT), "--socket=" + socket_},
            runtime() / (socket_ + ".log"));
        ASSERT_TRUE(eventually([&] { return fs::exists(runtime() / socket_); })) << text_of(runtime() / (socket_ + ".log"));
    }

    // What the screen shows around the pointer once weston has drawn one
    // and it stays (the awaited one, when given): the pointer is moved out
    // of weston's window and back, so whatever is under it sets its pointer
    // anew.
    Patch pointer_patch(const Patch& awaited = {}) {
        Patch patch, last;
        const Window root = DefaultRootWindow(client_);
        const bool drawn = eventually([&] {
            XWarpPointer(client_, None, root, 0, 0, 0, 0, OUTPUT_WIDTH + 40, OUTPUT_HEIGHT + 40);
            XWarpPointer(client_, None, root, 0, 0, 0, 0, SPOT_X, SPOT_Y);
            XSync(client_, False);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            last = std::exchange(patch, screen_patch());
            return awaited.pixels.empty() ? !blank(patch) && patch == last : patch == awaited;
        });
        EXPECT_TRUE(drawn) << ::testing::PrintToString(patch) << "\n" << text_of(runtime() / (socket_ + ".log"));
        return patch;
    }

    // The pointer a fresh native program sets over its fullscreen window,
    // with no XCURSOR_ variable set, as on a desktop that sets none.
    std::unique_ptr<Program> start_client() {
        const auto log = runtime() / (socket_ + "-client.log");
        auto client = std::make_unique<Program>(std::vector<std::string>{"env", "-u", "XCURSOR_THEME", "-u", "XCURSOR_SIZE",
                                                                         "WAYLAND_DISPLAY=" + socket_, CLIENT, "24"},
                                                log);
        EXPECT_TRUE(eventually([&] { return !text_of(log).empty(); })) << "the client set no pointer";
        return client;
    }

    void write_ini(const std::string& shell) {
        write_text(home() / ".config/weston.ini",
                   "[core]\nidle-time=0\n\n[shell]\nbackground-color=0xff000000\npanel-position=none\n"
                   // No fade or zoom: every pixel is final once drawn.
                   "startup-animation=none\nanimation=none\nclose-animation=none\nfocus-animation=none\n" + shell);
    }

private:
    Patch screen_patch() {
        XImage* shown = XGetImage(client_, DefaultRootWindow(client_), PATCH_X, PATCH_Y, PATCH, PATCH, AllPlanes, ZPixmap);
        Patch patch;
        for (int y = 0; shown && y < PATCH; ++y) {
            for (int x = 0; x < PATCH; ++x) patch.pixels.push_back(static_cast<std::uint32_t>(XGetPixel(shown, x, y)) & 0xffffff);
        }
        if (shown) XDestroyImage(shown);
        return patch;
    }

    std::unique_ptr<Program> weston_;
    std::string socket_;
    int starts_ = 0;
};

// Each time: weston's own pointer over its background (its shell loads the
// theme weston.ini names), then that of a native program that names no theme.
TEST_F(WestonPointerTest, WestonAndANativeProgramShowThePacksArrowAfterWestonStartsAgainAndTheOnesFromBeforeAfterTheRestore) {
    if (!installed("weston")) GTEST_SKIP() << "weston is not installed (scripts/install-deps.sh test installs it)";
    if (std::string(CLIENT).empty())
        GTEST_SKIP() << "the Wayland client libraries or xdg-shell's protocol are missing (scripts/install-deps.sh test installs them)";
    // The user's weston names a theme of its own: only weston.ini decides
    // weston's pointer.
    write_ini("cursor-theme=redglass\ncursor-size=24\n");
    const auto ini_before = text_of(home() / ".config/weston.ini");
    const RgbaImage arrow = marked_image(24, {40, 160, 90, 255});
    const Patch arrow_patch = drawn_on_black(arrow, 3, 2);

    start_weston();
    const Patch shell_before = pointer_patch();
    const Patch program_before = [&] {
        const auto client = start_client();
        return pointer_patch();
    }();
    EXPECT_NE(shell_before, arrow_patch);
    EXPECT_NE(program_before, arrow_patch);

    ASSERT_TRUE(set_permanent_cursor(write_cur("arrow.cur", arrow, 3, 2), OCR_NORMAL));
    start_weston();
    EXPECT_EQ(pointer_patch(arrow_patch), arrow_patch) << "weston's own pointer";
    {
        const auto client = start_client();
        EXPECT_EQ(text_of(runtime() / "wayland-2-client.log"), "24 24 3 2\n");
        EXPECT_EQ(pointer_patch(arrow_patch), arrow_patch) << "the native program's pointer";
    }

    ASSERT_TRUE(restore_permanent_cursor());
    EXPECT_EQ(text_of(home() / ".config/weston.ini"), ini_before);
    start_weston();
    EXPECT_EQ(pointer_patch(shell_before), shell_before) << "weston's own pointer";
    const auto client = start_client();
    EXPECT_EQ(pointer_patch(program_before), program_before) << "the native program's pointer";
}

}  // namespace
}  // namespace quorvel::testing
