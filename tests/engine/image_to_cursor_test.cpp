#include "formats/cursor_reader.h"
#include "app/qt_images.h"
#include "engine/image_io.h"
#include "engine/image_to_cursor.h"
#include "tests/engine/engine_fixture.h"
#include "tests/formats/byte_helpers.h"
#include "tests/formats/gif_builder.h"

#include <filesystem>

using namespace quorvel;
using quorvel::testing::EngineTest;
using quorvel::testing::fingerprint;
using quorvel::testing::pattern_image;
using quorvel::testing::u16_at;
using Lines = std::vector<std::string>;

namespace {

CursorFrame only_frame(const std::vector<std::uint8_t>& file) {
    const auto read = read_cursor_file(file);
    EXPECT_TRUE(read.ok()) << read.error;
    EXPECT_EQ(read.file.frames.size(), 1u);
    return read.ok() ? read.file.frames.at(0) : CursorFrame{};
}

}  // namespace

class ImageToCursor : public EngineTest {
protected:
    std::filesystem::path cursor = folder / "out.cur";

    Lines saved_lines(const std::string& hot = "(0, 0)") {
        return {"光标文件已保存: " + cursor.string(), "尺寸: 32x32, 热点: " + hot};
    }
};

TEST_F(ImageToCursor, RgbaImageOfTheRightSizeIsCopiedExactly) {
    const QImage image = pattern_image(32, 32, QImage::Format_ARGB32);
    ASSERT_TRUE(image_to_cursor(save(image, "in.png", "PNG"), cursor));
    Lines expected{"原始图片尺寸: (32, 32), 模式: RGBA"};
    for (auto& line : saved_lines()) expected.push_back(line);
    EXPECT_EQ(take_lines(), expected);

    const auto bytes = read_bytes(cursor);
    ASSERT_EQ(bytes.size(), 4286u);
    EXPECT_EQ(only_frame(bytes).image, to_rgba(image));
    EXPECT_EQ(error_text(), "");
}

TEST_F(ImageToCursor, LinesFollowWhatTheImageNeeds) {
    const auto gif = save_bytes(quorvel::testing::gif_file(40, 30, std::vector<std::uint8_t>(1200, 2)), "anim.gif");
    struct Case {
        const char* file;
        QImage image;
        const char* format;
        Lines first_lines;
    };
    const std::vector<Case> cases{
        {"small.jpg", pattern_image(32, 32, QImage::Format_RGB32), "JPEG",
         {"原始图片尺寸: (32, 32), 模式: RGB", "转换图片模式从 RGB 到 RGBA"}},
        {"small.bmp", pattern_image(32, 32, QImage::Format_RGB888), "BMP",
         {"原始图片尺寸: (32, 32), 模式: RGB", "转换图片模式从 RGB 到 RGBA"}},
        {"wide.jpg", pattern_image(100, 50, QImage::Format_RGB32), "JPEG",
         {"原始图片尺寸: (100, 50), 模式: RGB", "调整图片大小为 32x32", "转换图片模式从 RGB 到 RGBA"}},
        {"big.png", pattern_image(64, 48, QImage::Format_ARGB32), "PNG",
         {"原始图片尺寸: (64, 48), 模式: RGBA", "调整图片大小为 32x32"}},
        {"grey.png", pattern_image(32, 32, QImage::Format_Grayscale8), "PNG",
         {"原始图片尺寸: (32, 32), 模式: L", "转换图片模式从 L 到 RGBA"}},
        {"anim.gif", QImage(), "GIF",
         {"原始图片尺寸: (40, 30), 模式: P", "调整图片大小为 32x32", "转换图片模式从 RGB 到 RGBA"}},
        {"photo.jpg", pattern_image(1200, 900, QImage::Format_RGB32), "JPEG",
         {"原始图片尺寸: (1200, 900), 模式: RGB", "调整图片大小为 32x32", "转换图片模式从 RGB 到 RGBA"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ASSERT_TRUE(image_to_cursor(c.image.isNull() ? gif : save(c.image, c.file, c.format), cursor));
        Lines expected = c.first_lines;
        for (auto& line : saved_lines()) expected.push_back(line);
        EXPECT_EQ(take_lines(), expected);
        EXPECT_EQ(std::filesystem::file_size(cursor), 4286u);
    }
}

// The single-size file is the format every earlier release wrote: a resized
// image with its hot spot must keep giving the very same bytes.
TEST_F(ImageToCursor, SingleSizeBytesStayAsTheyWere) {
    ASSERT_TRUE(image_to_cursor(save(pattern_image(64, 48, QImage::Format_ARGB32), "in.png", "PNG"), cursor, 5, 7));
    const auto bytes = read_bytes(cursor);
    EXPECT_EQ(bytes.size(), 4286u);
    EXPECT_EQ(fingerprint(bytes), 0xe3bc2d45efdaa0ccu) << std::hex << fingerprint(bytes);
}

TEST_F(ImageToCursor, OpaqueImagesHaveFullAlphaAndAnEmptyMask) {
    ASSERT_TRUE(image_to_cursor(save(pattern_image(100, 50, QImage::Format_RGB32), "in.jpg", "JPEG"), cursor));
    const auto bytes = read_bytes(cursor);
    for (std::size_t i = 62 + 3; i < 4158; i += 4) ASSERT_EQ(bytes[i], 255) << i;
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + 4158, bytes.end()), std::vector<std::uint8_t>(128, 0));
}

TEST_F(ImageToCursor, HotSpotIsStoredUnchangedWithinSixteenBits) {
    const auto image = save(pattern_image(32, 32, QImage::Format_ARGB32), "in.png", "PNG");
    for (auto [x, y] : {std::pair<std::int64_t, std::int64_t>{31, 31}, {40, 3}, {65535, 0}, {0, 65535}}) {
        ASSERT_TRUE(image_to_cursor(image, cursor, x, y));
        const auto bytes = read_bytes(cursor);
        EXPECT_EQ(u16_at(bytes, 10), x);
        EXPECT_EQ(u16_at(bytes, 12), y);
        EXPECT_EQ(take_lines().back(), "尺寸: 32x32, 热点: (" + std::to_string(x) + ", " + std::to_string(y) + ")");
    }
}

TEST_F(ImageToCursor, HotSpotOutsideSixteenBitsFailsBeforeAnyFileIsOpened) {
    const auto image = save(pattern_image(32, 32, QImage::Format_ARGB32), "in.png", "PNG");
    for (auto [x, y] : {std::pair<std::int64_t, std::int64_t>{-1, 0}, {0, -1}, {65536, 0}, {0, 65536}}) {
        EXPECT_FALSE(image_to_cursor(image, cursor, x, y));
        const Lines lines = take_lines();
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0], "原始图片尺寸: (32, 32), 模式: RGBA");
        EXPECT_EQ(lines[1].rfind("图片转换失败: ", 0), 0u) << lines[1];
        EXPECT_FALSE(std::filesystem::exists(cursor));
    }
    EXPECT_NE(error_text().find("image_to_cursor"), std::string::npos);
}

TEST_F(ImageToCursor, BadInputGivesTheFailureLineAndLeavesTheOutputAlone) {
    const auto good = save(pattern_image(32, 32, QImage::Format_ARGB32), "good.png", "PNG");
    const auto jpeg = read_bytes(save(pattern_image(64, 64, QImage::Format_RGB32), "whole.jpg", "JPEG"));
    const auto png = read_bytes(good);
    const auto gif = quorvel::testing::gif_file(40, 30, std::vector<std::uint8_t>(1200, 2));
    struct Case {
        std::string name;
        std::filesystem::path image;
        std::filesystem::path output;
    };
    const std::vector<Case> cases{
        {"missing file", folder / "nothing.png", cursor},
        {"empty file", save_bytes({}, "empty.png"), cursor},
        {"text named .png", save_bytes({'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'}, "text.png"), cursor},
        {"truncated PNG", save_bytes({png.begin(), png.begin() + 60}, "cut.png"), cursor},
        {"JPEG cut in its header", save_bytes({jpeg.begin(), jpeg.begin() + 200}, "cut.jpg"), cursor},
        {"JPEG cut in its pixels", save_bytes({jpeg.begin(), jpeg.end() - 300}, "half.jpg"), cursor},
        {"GIF cut in its pixels", save_bytes({gif.begin(), gif.end() - 200}, "cut.gif"), cursor},
        {"output folder missing", good, folder / "no_such_folder" / "out.cur"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(image_to_cursor(c.image, c.output)) << c.name;
        const Lines lines = take_lines();
        ASSERT_FALSE(lines.empty()) << c.name;
        EXPECT_EQ(lines.back().rfind("图片转换失败: ", 0), 0u) << c.name << ": " << lines.back();
        EXPECT_FALSE(std::filesystem::exists(c.output)) << c.name;
    }

    // An existing output is neither clobbered by a failure nor writable when read-only.
    std::filesystem::copy_file(good, cursor);
    EXPECT_FALSE(image_to_cursor(folder / "nothing.png", cursor));
    EXPECT_EQ(read_bytes(cursor), png);
    std::filesystem::permissions(cursor, std::filesystem::perms::owner_read);
    EXPECT_FALSE(image_to_cursor(good, cursor));
    EXPECT_EQ(read_bytes(cursor), png);
    EXPECT_EQ(take_lines().back().rfind("图片转换失败: ", 0), 0u);
}

// The conversion writes its lines to the sink it is handed, none to standard
// output, and says of what kind a failure is; its text is the reason the
// failure's line gives.
TEST_F(ImageToCursor, WritesItsLinesToTheSinkAndFailsWithAKind) {
    const auto picture = save(pattern_image(40, 20, QImage::Format_ARGB32), "in.png", "PNG");
    RecordingSink lines;
    ASSERT_TRUE(write_cursor_from_image(picture, cursor, 1, 2, CursorSizes::single, engine_image_decoders(), lines));
    EXPECT_EQ(lines.text(), "原始图片尺寸: (40, 20), 模式: RGBA\n调整图片大小为 32x32\n光标文件已保存: " +
                                path_text(cursor) + "\n尺寸: 32x32, 热点: (1, 2)\n");
    EXPECT_TRUE(take_lines().empty());

    auto cut = read_bytes(picture);
    cut.resize(cut.size() / 2);
    const struct {
        const char* name;
        std::filesystem::path image;
        std::filesystem::path cursor;
        std::int64_t hot_x;
        FailureKind kind;
    } cases[] = {
        {"a missing image", folder / "missing.png", cursor, 0, FailureKind::not_found},
        {"an image cut short", save_bytes(cut, "cut.png"), cursor, 0, FailureKind::cut_short},
        {"a hot spot past the file's range", picture, cursor, 70000, FailureKind::unsupported},
        {"a cursor in a missing folder", picture, folder / "missing" / "out.cur", 0, FailureKind::not_found},
    };
    for (const auto& c : cases) {
        RecordingSink refused;
        const Outcome<void> written =
            write_cursor_from_image(c.image, c.cursor, c.hot_x, 0, CursorSizes::single, engine_image_decoders(), refused);
        ASSERT_FALSE(written.ok()) << c.name;
        EXPECT_EQ(written.failure().kind, c.kind) << c.name << ": " << written.failure().text;
        EXPECT_TRUE(refused.text().ends_with("图片转换失败: " + written.failure().text + "\n")) << c.name;
        EXPECT_NE(error_text().find(written.failure().text), std::string::npos) << c.name;
    }
    EXPECT_TRUE(take_lines().empty());
}
