#include "themes/png_theme_cursor.h"

#include "formats/cursor_reader.h"
#include "tests/support/fake_platform.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace fs = std::filesystem;
using quorvel::HotSpot;
using quorvel::Rgba;
using quorvel::RgbaImage;
using quorvel::testing::FakePlatform;
using quorvel::testing::TempFolder;

namespace {

constexpr Rgba ink{0, 128, 255, 255};

RgbaImage with_opaque(int width, int height, std::initializer_list<std::pair<int, int>> pixels) {
    RgbaImage image(width, height);
    for (const auto& [x, y] : pixels) image.set_pixel(x, y, ink);
    return image;
}

std::vector<std::uint8_t> bytes_of(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

TEST(ThemeHotSpot, TipForArrowsAndHandCentreForTheRest) {
    const RgbaImage arrow = with_opaque(32, 32, {{4, 2}, {4, 3}, {5, 3}});
    const RgbaImage hand = with_opaque(32, 32, {{10, 1}, {11, 1}, {12, 1}, {13, 1}, {9, 2}, {14, 2}});
    RgbaImage faint = with_opaque(32, 32, {{20, 5}});
    faint.set_pixel(1, 0, {0, 0, 0, 40});  // an anti-aliased fringe above the tip
    const struct {
        const char* key;
        const RgbaImage& image;
        HotSpot expected;
    } cases[] = {
        {"normal", arrow, {4, 2}},      {"appstarting", arrow, {4, 2}}, {"hand", hand, {11, 1}},
        {"normal", faint, {20, 5}},     {"cross", arrow, {16, 16}},     {"sizewe", hand, {16, 16}},
        {"normal", RgbaImage(48, 20), {24, 10}},
    };
    for (const auto& c : cases) EXPECT_EQ(quorvel::theme_hot_spot(c.key, c.image), c.expected) << c.key;
}

class TemporaryCursorTest : public ::testing::Test {
protected:
    TempFolder temp;
    FakePlatform os;
    quorvel::platform::ScopedOverride use{os};

    TemporaryCursorTest() { os.temp = temp.path(); }
};

TEST_F(TemporaryCursorTest, WritesARealCursorWithItsHotSpotUnderAFreshName) {
    const RgbaImage arrow = with_opaque(40, 30, {{7, 3}, {7, 4}});
    const auto first = quorvel::save_temporary_cursor("normal", arrow);
    const auto second = quorvel::save_temporary_cursor("normal", arrow);
    ASSERT_TRUE(first && second);
    EXPECT_NE(*first, *second);
    EXPECT_EQ(first->parent_path(), temp.path());
    EXPECT_EQ(first->extension(), ".cur");

    const auto read = quorvel::read_cursor_file(bytes_of(*first));
    ASSERT_TRUE(read.ok()) << read.error;
    EXPECT_EQ(read.file.type, quorvel::CursorFileType::cursor);
    ASSERT_EQ(read.file.frames.size(), 1u);
    EXPECT_EQ(read.file.frames[0].image, arrow);
    EXPECT_EQ(read.file.frames[0].hot_x, 7);
    EXPECT_EQ(read.file.frames[0].hot_y, 3);
}

TEST_F(TemporaryCursorTest, ShrinksPicturesTooLargeForTheFormat) {
    const auto saved = quorvel::save_temporary_cursor("cross", RgbaImage(600, 300, ink));
    ASSERT_TRUE(saved);
    const auto read = quorvel::read_cursor_file(bytes_of(*saved));
    ASSERT_TRUE(read.ok()) << read.error;
    EXPECT_EQ(read.file.frames[0].image.width(), 256);
    EXPECT_EQ(read.file.frames[0].image.height(), 128);
    EXPECT_EQ(read.file.frames[0].hot_x, 128);
}

TEST_F(TemporaryCursorTest, GivesNothingWhenTheTemporaryFolderIsMissing) {
    os.temp = temp / "gone";
    EXPECT_FALSE(quorvel::save_temporary_cursor("hand", RgbaImage(32, 32, ink)));
    EXPECT_FALSE(fs::exists(temp / "gone"));
}
