// The written theme at the pointer sizes desktops ask for, as a program
// started afterwards loads it, and the live pointer at a large size. Every
// size of a fixture file has a colour of its own, so a size made from the
// wrong image shows.

#include "tests/platform/x11/fresh_client.h"

#include "engine/cursor_kinds.h"
#include "engine/cursor_scheme.h"
#include "formats/ani_writer.h"
#include "formats/cur_writer.h"
#include "formats/cursor_sizes.h"
#include "formats/resample.h"
#include "engine/system_cursors.h"
#include "platform/x11/connection.h"

#include <cstdlib>
#include <cstring>

namespace quorvel::testing {
namespace {

RgbaImage coloured(int size) {
    return marked_image(size, {static_cast<std::uint8_t>(size % 251), static_cast<std::uint8_t>(255 - size % 199), 90, 255});
}

std::vector<RgbaImage> images_of(const std::vector<int>& sizes) {
    std::vector<RgbaImage> images;
    for (const int size : sizes) images.push_back(coloured(size));
    return images;
}

// What a cursor at `size` shows when made from `source`.
std::vector<std::uint32_t> shown_at(const RgbaImage& source, int size) {
    return x_pixels(source.width() == size ? source : resize_lanczos3(source, size, size));
}

class ThemeSizesTest : public DesktopTest {};

TEST_F(ThemeSizesTest, NewProgramGetsEverySizeMadeFromTheNearestLargerImage) {
    const std::vector<int> multi{16, 32, 96, 256};
    const std::vector<int> small{32};
    ASSERT_TRUE(set_permanent_cursor(write_file("multi.cur", multi_size_cur(images_of(multi))), OCR_NORMAL));
    ASSERT_TRUE(set_permanent_cursor(write_file("small.cur", multi_size_cur(images_of(small))), OCR_HAND));

    const struct {
        const char* name;
        const std::vector<int>& sizes;
        int size;
        std::size_t source;  // index into sizes
    } cases[] = {
        {"left_ptr", multi, 24, 1},   // shrunk from 32, not grown from the nearer 16
        {"left_ptr", multi, 48, 2},   // shrunk from 96, not grown from 32
        {"left_ptr", multi, 96, 2},   // the file's own
        {"left_ptr", multi, 256, 3},  // kept though larger than any pointer size
        {"hand2", small, 24, 0},
        {"hand2", small, 48, 0},
        {"hand2", small, 96, 0},
    };
    for (const auto& c : cases) {
        const auto loaded = fresh_client_images(c.name, "Quorvel", c.size);
        ASSERT_EQ(loaded.size(), 1u) << c.name << " at " << c.size;
        const PointerImage& image = loaded[0].image;
        const RgbaImage source = coloured(c.sizes[c.source]);
        EXPECT_EQ(image.width, c.size) << c.name;
        EXPECT_EQ(image.height, c.size) << c.name;
        // multi_size_cur puts image i's hot spot at (i + 1, i + 2).
        EXPECT_EQ(image.hot_x, scale_hot_spot(static_cast<int>(c.source) + 1, source.width(), c.size)) << c.name;
        EXPECT_EQ(image.hot_y, scale_hot_spot(static_cast<int>(c.source) + 2, source.width(), c.size)) << c.name;
        EXPECT_EQ(image.argb, shown_at(source, c.size)) << c.name << " at " << c.size;
    }
}

TEST_F(ThemeSizesTest, AnimationKeepsItsFramesAndDelaysAtEverySize) {
    const std::vector<RgbaImage> frames{marked_image(32, {250, 0, 0, 255}), marked_image(32, {0, 250, 0, 255}),
                                        marked_image(32, {0, 0, 250, 255})};
    std::vector<std::vector<std::uint8_t>> files;
    for (const RgbaImage& frame : frames) files.push_back(encode_cur(frame, 16, 8).bytes);
    auto ani = encode_ani(files, 6);
    // A rate of its own for each step: the "rate" chunk follows the 36-byte
    // animation header, which follows the 12-byte RIFF header.
    ASSERT_EQ(std::memcmp(&ani[56], "rate", 4), 0);
    const std::uint8_t jiffies[] = {6, 12, 30};
    for (std::size_t i = 0; i < 3; ++i) ani[64 + 4 * i] = jiffies[i];
    ASSERT_TRUE(set_permanent_cursor(write_file("busy.ani", ani), OCR_WAIT));

    const unsigned delays[] = {100, 200, 500};
    for (const int size : {24, 48, 96}) {
        const auto loaded = fresh_client_images("watch", "Quorvel", size);
        ASSERT_EQ(loaded.size(), 3u) << size;
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(loaded[i].image.width, size);
            EXPECT_EQ(loaded[i].delay_ms, delays[i]) << "step " << i << " at " << size;
            EXPECT_EQ(loaded[i].image.hot_x, scale_hot_spot(16, 32, size));
            EXPECT_EQ(loaded[i].image.argb, shown_at(frames[i], size)) << "step " << i << " at " << size;
        }
    }
}

struct LiveCase {
    const char* name;
    std::vector<int> sizes;
    std::size_t source;  // index into sizes
};

class LargePointerTest : public DesktopTest, public ::testing::WithParamInterface<LiveCase> {};

TEST_P(LargePointerTest, LiveChangeAtSize64ShowsA64PixelPointer) {
    ::unsetenv("XCURSOR_SIZE");
    platform::x11::Connection::open(server_.name())->set_resources("Xcursor.size:\t64\n");
    const auto& sizes = GetParam().sizes;
    ASSERT_TRUE(set_specific_cursor(write_file("arrow.cur", multi_size_cur(images_of(sizes))), OCR_NORMAL));

    const PointerImage shown = pointer_image();
    const std::size_t source = GetParam().source;
    EXPECT_EQ(shown.width, 64);
    EXPECT_EQ(shown.height, 64);
    EXPECT_EQ(shown.hot_x, scale_hot_spot(static_cast<int>(source) + 1, sizes[source], 64));
    EXPECT_EQ(shown.hot_y, scale_hot_spot(static_cast<int>(source) + 2, sizes[source], 64));
    EXPECT_EQ(shown.argb, shown_at(coloured(sizes[source]), 64));
}

INSTANTIATE_TEST_SUITE_P(Files, LargePointerTest,
                         ::testing::Values(LiveCase{"FileHolds64", {32, 64, 128}, 1},
                                           LiveCase{"FileHolds32And128", {32, 128}, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quorvel::testing
