// The files the build draws beside the program, read back as the system and
// the program will read them.

#include "engine/cursor_kinds.h"
#include "formats/cursor_reader.h"
#include "platform/utf8.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

namespace fs = std::filesystem;
using quorvel::CursorFile;
using quorvel::CursorFileType;
using quorvel::Rgba;
using quorvel::RgbaImage;

namespace {

const fs::path program_folder = QUORVEL_PROGRAM_FOLDER;
constexpr Rgba developer_blue{0, 128, 255, 255};
constexpr Rgba white{255, 255, 255, 255};

CursorFile read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    EXPECT_TRUE(in) << file;
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    auto read = quorvel::read_cursor_file(bytes);
    EXPECT_TRUE(read.ok()) << file << ": " << read.error;
    return read.file;
}

fs::path developer_file(std::string_view name) {
    return program_folder / "kaifaze_zhuti" / quorvel::platform::path_from_utf8(name);
}

fs::path icon_file(std::string_view name) {
    return program_folder / "Quorvel" / "ICOFiles" / quorvel::platform::path_from_utf8(name);
}

bool opaque(Rgba pixel) { return pixel.a >= 128; }

bool has(const RgbaImage& image, Rgba colour) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == colour) return true;
    return false;
}

struct Box {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
};

Box opaque_box(const RgbaImage& image) {
    Box box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (opaque(image.pixel(x, y))) box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x),
                                                  std::max(box.bottom, y)};
    return box;
}

}  // namespace

TEST(DeveloperTheme, OneBlueCursorPerKindWithTheHotSpotWhereTheUserAims) {
    // Pointers aim with their tip: the topmost row of the shape. Every other
    // kind aims with its middle.
    const std::map<std::string_view, bool> aims_with_tip{{"常态", true}, {"手指形", true}, {"应用启动", true}};
    int kinds = 0;
    for (const quorvel::CursorKind& kind : quorvel::CURSOR_KINDS) {
        if (kind.developer_stem.empty()) continue;
        ++kinds;
        const std::string name = std::string(kind.developer_stem) + ".cur";
        const CursorFile cursor = read(developer_file(name));
        ASSERT_EQ(cursor.type, CursorFileType::cursor) << name;
        ASSERT_EQ(cursor.frames.size(), 1u) << name;
        const auto& frame = cursor.frames[0];
        ASSERT_EQ(frame.image.width(), 32) << name;
        ASSERT_EQ(frame.image.height(), 32) << name;
        EXPECT_TRUE(has(frame.image, developer_blue)) << name;
        EXPECT_TRUE(has(frame.image, white)) << name;

        const Box box = opaque_box(frame.image);
        if (aims_with_tip.contains(kind.developer_stem)) {
            EXPECT_TRUE(opaque(frame.image.pixel(frame.hot_x, frame.hot_y))) << name;
            EXPECT_LE(frame.hot_y - box.top, 1) << name;
            if (kind.developer_stem != "手指形") {
                EXPECT_LE(frame.hot_x - box.left, 1) << name;
            }
        } else {
            EXPECT_LE(std::abs(2 * frame.hot_x - (box.left + box.right)), 1) << name;
            EXPECT_LE(std::abs(2 * frame.hot_y - (box.top + box.bottom)), 1) << name;
        }
        // Nothing is cut off at the far edges (the tips of the pointers reach
        // the top-left corner on purpose).
        for (int i = 0; i < 32; ++i) {
            for (const auto& [x, y] : {std::pair{i, 31}, std::pair{31, i}}) {
                EXPECT_FALSE(opaque(frame.image.pixel(x, y))) << name << " at " << x << "," << y;
            }
        }
    }
    EXPECT_EQ(kinds, 10);
}

TEST(DeveloperTheme, AnimatedWaitAndAppStartingCursorsInTheDeveloperBlue) {
    const struct {
        const char* name;
        std::size_t frames;
    } animations[] = {{"等待.ani", 12}, {"应用启动.ani", 10}};
    for (const auto& animation : animations) {
        const CursorFile cursor = read(developer_file(animation.name));
        ASSERT_EQ(cursor.type, CursorFileType::animated) << animation.name;
        ASSERT_EQ(cursor.frames.size(), animation.frames) << animation.name;
        EXPECT_EQ(cursor.frames[0].hot_x, 16);
        EXPECT_EQ(cursor.frames[0].hot_y, 16);
        const Rgba lit = cursor.frames[0].image.pixel(26, 16);  // right of the centre, lit in every first frame
        EXPECT_EQ((Rgba{lit.r, lit.g, lit.b, 255}), developer_blue) << animation.name;
    }
}

TEST(ShippedIcons, TheApplicationIconHoldsEverySizeInTheSplashColours) {
    const CursorFile icon = read(icon_file("Quorvel.ico"));
    ASSERT_EQ(icon.type, CursorFileType::icon);
    std::vector<int> sizes;
    for (const auto& frame : icon.frames) {
        EXPECT_EQ(frame.image.width(), frame.image.height());
        sizes.push_back(frame.image.width());
    }
    // Largest first, as Qt's reader shows only the first image of a file.
    EXPECT_EQ(sizes, (std::vector<int>{256, 128, 64, 48, 32, 24, 16}));

    const RgbaImage& large = icon.frames.front().image;
    EXPECT_EQ(large.pixel(0, 0).a, 0);  // rounded corners
    const Rgba background = large.pixel(128, 16);
    EXPECT_EQ(background.a, 255);
    EXPECT_LT(background.r, 20);
    EXPECT_LT(background.g, 40);
    EXPECT_GT(background.b, 30);
    const Rgba ring = large.pixel(128 + 92, 128);
    EXPECT_LT(ring.r, 60);
    EXPECT_GT(ring.b, 180);
}

TEST(ShippedIcons, FolderIconsInAHandfulOfColours) {
    std::vector<Rgba> fronts;
    for (const char* name : {"文件夹-蓝色.ico", "文件夹-绿色.ico", "文件夹-橙色.ico", "文件夹-红色.ico", "文件夹-紫色.ico"}) {
        const CursorFile icon = read(icon_file(name));
        ASSERT_EQ(icon.type, CursorFileType::icon) << name;
        std::vector<int> sizes;
        for (const auto& frame : icon.frames) sizes.push_back(frame.image.width());
        EXPECT_EQ(sizes, (std::vector<int>{256, 48, 32, 16})) << name;
        fronts.push_back(icon.frames.front().image.pixel(128, 200));
        EXPECT_EQ(fronts.back().a, 255) << name;
    }
    for (std::size_t i = 0; i < fronts.size(); ++i)
        for (std::size_t j = i + 1; j < fronts.size(); ++j) EXPECT_NE(fronts[i], fronts[j]);
}
