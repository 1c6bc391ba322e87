#include "engine/png_theme_cursor.h"

#include "formats/cursor_reader.h"
#include "platform/utf8.h"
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

TEST(ThemeCursor, IsARealCursorWithItsHotSpotShrunkWhenTooLargeForTheFormat) {
    const RgbaImage arrow = with_opaque(40, 30, {{7, 3}, {7, 4}});
    const auto read = quorvel::read_cursor_file(quorvel::encode_theme_cursor("normal", arrow).bytes);
    ASSERT_TRUE(read.ok()) << read.error;
    EXPECT_EQ(read.file.type, quorvel::CursorFileType::cursor);
    ASSERT_EQ(read.file.frames.size(), 1u);
    EXPECT_EQ(read.file.frames[0].image, arrow);
    EXPECT_EQ(read.file.frames[0].hot_x, 7);
    EXPECT_EQ(read.file.frames[0].hot_y, 3);

    const auto shrunk =
        quorvel::read_cursor_file(quorvel::encode_theme_cursor("cross", RgbaImage(600, 300, ink)).bytes);
    ASSERT_TRUE(shrunk.ok()) << shrunk.error;
    EXPECT_EQ(shrunk.file.frames[0].image.width(), 256);
    EXPECT_EQ(shrunk.file.frames[0].image.height(), 128);
    EXPECT_EQ(shrunk.file.frames[0].hot_x, 128);
}

class ThemeCursorFolder : public ::testing::Test {
protected:
    TempFolder data;
    FakePlatform os;
    quorvel::platform::ScopedOverride use{os};

    ThemeCursorFolder() { os.user_data = data / "quorvel"; }
};

TEST_F(ThemeCursorFolder, HoldsOneFileAKindForEachThemeOutsideTheTemporaryFolder) {
    const std::vector<std::uint8_t> first{1, 2, 3}, second{4, 5};
    auto saved = quorvel::save_theme_cursor("霓虹 蓝", "hand", first);
    const auto again = quorvel::save_theme_cursor("霓虹 蓝", "hand", second);
    const auto other = quorvel::save_theme_cursor("火焰", "hand", first);
    ASSERT_TRUE(saved && again && other);
    EXPECT_EQ(*saved, os.user_data / "theme-cursors" / quorvel::platform::path_from_utf8("霓虹 蓝") / "hand.cur");
    EXPECT_EQ(*again, *saved);
    EXPECT_NE(*other, *saved);
    EXPECT_EQ(bytes_of(*saved), second);
    std::size_t held = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(saved->parent_path())) ++held;
    EXPECT_EQ(held, 1u);
}

TEST_F(ThemeCursorFolder, RefusesANameThatLeavesTheFolderOrAMissingPlace) {
    for (const char* name : {"", ".", "..", "../escape", "/abs"}) {
        const auto saved = quorvel::save_theme_cursor(name, "hand", std::vector<std::uint8_t>{1});
        ASSERT_FALSE(saved) << name;
        EXPECT_EQ(saved.error().message, std::string("主题名称不能用作文件夹名: ") + name);
    }
    EXPECT_FALSE(fs::exists(os.user_data));

    os.user_data.clear();
    const auto nowhere = quorvel::save_theme_cursor("neon", "hand", std::vector<std::uint8_t>{1});
    ASSERT_FALSE(nowhere);
    EXPECT_EQ(nowhere.error().message, "系统没有提供保存用户数据的文件夹");

    // A file where the folder should be: the reason names the place.
    os.user_data = data / "file";
    std::ofstream(os.user_data) << "x";
    const auto blocked = quorvel::save_theme_cursor("neon", "hand", std::vector<std::uint8_t>{1});
    ASSERT_FALSE(blocked);
    EXPECT_NE(blocked.error().message.find(quorvel::platform::utf8_of(os.user_data)), std::string::npos)
        << blocked.error().message;
}
