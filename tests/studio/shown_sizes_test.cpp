// Which image of a file each system shows at each size it asks for, and
// which of those are enlarged.

#include "engine/studio/shown_sizes.h"
#include "tests/studio/cursor_fixtures.h"

#include <gtest/gtest.h>

namespace quorvel::studio {
namespace {

// The images keep the order of `sides`, so an index into the result is an index into `sides` too.
std::vector<CursorFrame> images_of(const std::vector<int>& sides) {
    std::vector<CursorFrame> images;
    for (const int side : sides) images.push_back({RgbaImage(side, side), 0, 0, 32});
    return images;
}

SizeRequest request(DisplaySystem system, int size) { return {system, size, 0, {}}; }

constexpr auto windows = DisplaySystem::windows;
constexpr auto x11 = DisplaySystem::x11;

// Windows takes the largest image not above the size asked and grows it: 40 of a full file is the
// 32 grown, not the 48 shrunk. Just where none is that small does it shrink the smallest, as 8
// from 16. X works in two steps, first the theme's size, then the image that size is made from,
// where a larger image is preferred: 96 of a file of 16 and 256 comes from the 256.
TEST(ShownSizes, EachSystemTakesTheImageItsOwnRulePicks) {
    const std::vector<int> classic{32};
    const std::vector<int> full{32, 48, 64, 96, 128, 256};
    const std::vector<int> tiny_and_huge{16, 256};
    const std::vector<int> listed_large_first{64, 32};
    const struct {
        const char* name;
        const std::vector<int>& sides;
        DisplaySystem system;
        int asked;
        int image_side;  // the image taken
        // May differ from `asked` on X: 128 asked of a file with a lone 32 is shown at 96, for the
        // theme holds no 128 then.
        int shown_side;
        // Measured between the image taken and the size shown, not the size asked: 32 to 96 is
        // enlarged, 256 to 96 is not.
        bool enlarged;
    } cases[] = {
        {"Windows 100 % from the classic size", classic, windows, 32, 32, 32, false},
        {"Windows 150 % grows the classic size", classic, windows, 48, 32, 48, true},
        {"Windows 125 % grows the next smaller, though a larger is there", full, windows, 40, 32, 40, true},
        {"Windows 175 %", full, windows, 56, 48, 56, true},
        {"Windows 200 % of a full file is its own", full, windows, 64, 64, 64, false},
        {"Windows grows a far smaller image over shrinking a larger one", tiny_and_huge, windows, 32, 16, 32, true},
        {"Windows shrinks only when every image is larger", tiny_and_huge, windows, 8, 16, 8, false},
        {"Windows pointer size 128 exactly", full, windows, 128, 128, 128, false},
        {"Windows finds the size wherever it is listed", listed_large_first, windows, 32, 32, 32, false},
        // X: the theme holds 24, 32, 48, 64, 96 and every larger size drawn,
        // each made from the file, and shows the one nearest what is asked.
        {"X 24 is made by shrinking 32", classic, x11, 24, 32, 24, false},
        {"X 48 is made by growing 32", classic, x11, 48, 32, 48, true},
        {"X 128 of a small file shows its 96, grown", classic, x11, 128, 32, 96, true},
        {"X 256 of a small file shows its 96 as well", classic, x11, 256, 32, 96, true},
        {"X 128 of a full file is its own", full, x11, 128, 128, 128, false},
        {"X 256 of a full file is its own", full, x11, 256, 256, 256, false},
        {"X 96 of a file of 16 and 256 shrinks 256", tiny_and_huge, x11, 96, 256, 96, false},
        {"X 128 of a file of 16 and 256 takes 96, the nearer", tiny_and_huge, x11, 128, 256, 96, false},
    };
    for (const auto& c : cases) {
        const auto images = images_of(c.sides);
        const ShownImage shown = shown_image(images, request(c.system, c.asked));
        EXPECT_EQ(shown.image_size, c.image_side) << c.name;
        // The index has to count in the caller's order: of 64, 32 the 32 is image 1, and an index
        // into a sorted copy would fetch the wrong one.
        EXPECT_EQ(images[shown.image].image.width(), c.image_side) << c.name;
        EXPECT_EQ(shown.shown_size, c.shown_side) << c.name;
        EXPECT_EQ(shown.enlarged, c.enlarged) << c.name;
    }
}

TEST(ShownSizes, LibXcursorsChoiceIsTheNearestNominalSizeTheSmallerOfTwoAsNear) {
    const std::vector<int> sizes{24, 32, 48, 64, 96};
    const struct {
        int asked;
        int chosen;
    } cases[] = {{1, 24}, {24, 24}, {28, 24}, {29, 32}, {40, 32}, {41, 48}, {56, 48}, {80, 64}, {81, 96}, {500, 96}};
    // 28 is 4 away from both 24 and 32 and goes to 24, while 29 is 5 from 24 and 3 from 32 and
    // goes to 32. Sizes beyond the ends take the end: 1 gives 24, 500 gives 96.
    for (const auto& c : cases) EXPECT_EQ(xcursor_chosen_size(sizes, c.asked), c.chosen) << c.asked;
}

TEST(ShownSizes, TheRowsAskForTheScaledClassicSizeThePointerSizesAndTheXSizes) {
    std::vector<std::pair<DisplaySystem, int>> asked;
    // Repeats stay in: 32, 48 and 64 come up once as a scale and again as a pointer size, so the
    // rows are compared as an ordered list, not as a set.
    for (const SizeRequest& r : size_requests()) asked.emplace_back(r.system, r.size);
    const std::vector<std::pair<DisplaySystem, int>> expected{
        {windows, 32}, {windows, 40}, {windows, 48}, {windows, 56}, {windows, 64},                     // 100 % to 200 %
        {windows, 32}, {windows, 48}, {windows, 64}, {windows, 96}, {windows, 128}, {windows, 256},  // pointer sizes
        {x11, 24},     {x11, 32},     {x11, 48},     {x11, 64},     {x11, 96},      {x11, 128},    {x11, 256}};
    EXPECT_EQ(asked, expected);
    // Row 1 is the classic 32 at 125 %, 32 * 1.25 = 40. The tests below count on row 0 being 32 at
    // 100 %.
    EXPECT_EQ(size_requests()[1].label, "Windows 125 %");
    EXPECT_EQ(size_requests()[1].scale_percent, 125);
}

TEST(ShownSizes, AnAnimationIsShownFromItsFirstFramesSizes) {
    CursorFile file;
    file.type = CursorFileType::animated;
    file.frame_sizes = {images_of({32, 64}), images_of({32, 64})};
    // `frames` gets just the 64 of both frames. Windows 100 % worked out from it would shrink a
    // 64, so an `image_size` of 32 proves that `frame_sizes` was read.
    file.frames = {file.frame_sizes[0][1], file.frame_sizes[1][1]};
    const auto shown = shown_images(file);
    ASSERT_EQ(shown.size(), size_requests().size());
    // Windows 100 % takes the frame's 32, which `frames` (the largest of each) lacks.
    EXPECT_EQ(shown[0].image_size, 32);
    // A file without images gives no rows, rather than rows without an image.
    EXPECT_TRUE(shown_images(CursorFile{}).empty());
}

TEST(ShownSizes, AFilesLayoutAloneTellsTheSameAsItsDecodedImages) {
    const auto bytes = testing::ani_of({{{64, 64, 0, 0}, {32, 32, 0, 0}, {256, 256, 0, 0}}, {{64, 64, 0, 0}, {32, 32, 0, 0}, {256, 256, 0, 0}}});
    const auto layout = cursor_layout(bytes);
    ASSERT_TRUE(layout.ok());
    const CursorReadResult read = read_cursor_file(bytes);
    ASSERT_TRUE(read.ok());
    const auto from_layout = shown_images(*layout);
    const auto from_pixels = shown_images(read.file);
    ASSERT_EQ(from_layout.size(), from_pixels.size());
    for (std::size_t i = 0; i < from_layout.size(); ++i) {
        EXPECT_EQ(from_layout[i].image, from_pixels[i].image) << from_layout[i].request.label;
        EXPECT_EQ(from_layout[i].shown_size, from_pixels[i].shown_size) << from_layout[i].request.label;
        EXPECT_EQ(from_layout[i].enlarged, from_pixels[i].enlarged) << from_layout[i].request.label;
    }
    EXPECT_EQ(from_layout[0].image, 1u);  // the 32, listed second
}

}  // namespace
}  // namespace quorvel::studio
