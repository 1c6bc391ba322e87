#include "engine/animated_cursor.h"
#include "formats/ani_writer.h"
#include "formats/cur_writer.h"
#include "formats/cursor_reader.h"
#include "app/qt_images.h"
#include "engine/image_io.h"
#include "tests/engine/engine_fixture.h"
#include "tests/formats/byte_helpers.h"

#include <fstream>
#include <stdexcept>
#include <utility>

using namespace quorvel;
using quorvel::testing::EngineTest;
using quorvel::testing::fingerprint;
using quorvel::testing::gradient_image;
using quorvel::testing::pattern_image;
using quorvel::testing::u32_at;
using Lines = std::vector<std::string>;

namespace {

std::vector<AnimationFrame> flat_frames(int count) {
    std::vector<AnimationFrame> frames;
    for (int k = 0; k < count; ++k) frames.push_back(RgbaImage(32, 32, {static_cast<std::uint8_t>(k * 20), 50, 60, 255}));
    return frames;
}

bool starts_with(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

}  // namespace

class AnimatedCursor : public EngineTest {
protected:
    std::filesystem::path output = folder / "out.ani";
};

TEST_F(AnimatedCursor, TwoFramesMakeTheConventionalFileAndEveryLine) {
    const RgbaImage first = to_rgba(pattern_image(32, 32, QImage::Format_ARGB32));
    const RgbaImage second(32, 32, {9, 8, 7, 255});
    ASSERT_TRUE(create_animated_cursor({first, second}, output));

    const auto bytes = read_bytes(output);
    ASSERT_EQ(bytes.size(), 8672u);
    EXPECT_EQ(u32_at(bytes, 4), 8664u);
    EXPECT_EQ(u32_at(bytes, 48), 6u);  // iDispRate: 100 ms in jiffies
    const auto read = read_cursor_file(bytes);
    ASSERT_TRUE(read.ok()) << read.error;
    ASSERT_EQ(read.file.frames.size(), 2u);
    EXPECT_EQ(read.file.frames[0].image, first);
    EXPECT_EQ(read.file.frames[1].image, second);
    EXPECT_EQ(read.file.frames[1].hot_x, 16);
    EXPECT_EQ(read.file.frames[1].hot_y, 16);
    EXPECT_EQ(read.file.rates_jiffies, (std::vector<std::uint32_t>{6, 6}));

    const Lines lines = take_lines();
    ASSERT_EQ(lines.size(), 8u);
    for (int frame = 0; frame < 2; ++frame) {
        EXPECT_EQ(lines[3 * frame], "原始图片尺寸: (32, 32), 模式: RGBA");
        EXPECT_TRUE(starts_with(lines[3 * frame + 1], "光标文件已保存: " + (folder / "tmp").string()));
        EXPECT_TRUE(lines[3 * frame + 1].ends_with(".cur"));
        EXPECT_EQ(lines[3 * frame + 2], "尺寸: 32x32, 热点: (16, 16)");
    }
    EXPECT_EQ(lines[6], "动画光标文件已保存: " + output.string());
    EXPECT_EQ(lines[7], "帧数: 2, 延迟: 100ms");
    EXPECT_TRUE(temporary_files().empty());
}

TEST_F(AnimatedCursor, FewerThanTwoFramesWriteNothing) {
    for (int count : {0, 1}) {
        EXPECT_FALSE(create_animated_cursor(flat_frames(count), output));
        EXPECT_EQ(take_lines(), Lines{"至少需要 2 帧才能创建动画光标"});
        EXPECT_FALSE(std::filesystem::exists(output));
        EXPECT_TRUE(temporary_files().empty());
    }
}

TEST_F(AnimatedCursor, FramesByPathAndPaletteFramesBecome32x32Rgba) {
    const auto path = save(pattern_image(64, 64, QImage::Format_ARGB32), "big.png", "PNG");
    QImage palette(32, 32, QImage::Format_Indexed8);
    palette.setColorTable({qRgb(255, 0, 0), qRgb(0, 255, 0)});
    palette.fill(1);
    ASSERT_TRUE(create_animated_cursor({path, to_rgba(palette)}, output));
    const auto read = read_cursor_file(read_bytes(output));
    ASSERT_TRUE(read.ok()) << read.error;
    ASSERT_EQ(read.file.frames.size(), 2u);
    EXPECT_EQ(read.file.frames[0].image.width(), 32);
    EXPECT_EQ(read.file.frames[1].image, RgbaImage(32, 32, {0, 255, 0, 255}));
    EXPECT_EQ(std::filesystem::file_size(output), 76u + 4298 * 2);
}

// Frames by path and by pixels, both resized, give the bytes every earlier
// release wrote.
TEST_F(AnimatedCursor, SingleSizeBytesStayAsTheyWere) {
    const auto path = save(pattern_image(64, 48, QImage::Format_ARGB32), "big.png", "PNG");
    ASSERT_TRUE(create_animated_cursor({path, gradient_image(40, 30)}, output, 5, 7, 120));
    const auto bytes = read_bytes(output);
    EXPECT_EQ(bytes.size(), 76u + 4298 * 2);
    EXPECT_EQ(fingerprint(bytes), 0xdea33b932daba9c9u) << std::hex << fingerprint(bytes);
}

TEST_F(AnimatedCursor, TwelveFramesAt80Milliseconds) {
    ASSERT_TRUE(create_animated_cursor(flat_frames(12), output, 16, 16, 80));
    const auto bytes = read_bytes(output);
    EXPECT_EQ(bytes.size(), 51652u);
    EXPECT_EQ(u32_at(bytes, 48), 5u);
    for (std::size_t i = 0; i < 12; ++i) EXPECT_EQ(u32_at(bytes, 64 + 4 * i), 5u);
    EXPECT_EQ(take_lines().back(), "帧数: 12, 延迟: 80ms");
}

TEST_F(AnimatedCursor, EachFrameKeepsItsOwnDelayRoundedToTheNearestJiffyAtEitherSize) {
    // A GIF's delays: 20 ms is 1.2 jiffies, 70 ms 4.2, 2500 ms exactly 150.
    const std::vector<std::uint32_t> delays{20, 70, 2500};
    for (const CursorSizes sizes : {CursorSizes::single, CursorSizes::multi}) {
        ASSERT_EQ(write_animated_cursor(flat_frames(3), output, 16, 16, delays, {}, sizes), AnimationWrite::written);
        const auto read = read_cursor_file(read_bytes(output));
        ASSERT_TRUE(read.ok()) << read.error;
        EXPECT_EQ(read.file.rates_jiffies, (std::vector<std::uint32_t>{1, 4, 150}));
        EXPECT_EQ(take_lines()[sizes == CursorSizes::single ? 10 : 1], "帧数: 3, 延迟: 每帧自己的 20-2500ms");
    }
}

TEST_F(AnimatedCursor, DelaysThatDoNotMatchTheFramesWriteNothing) {
    const std::vector<std::uint32_t> delays{100, 100};
    const auto result = write_animated_cursor(flat_frames(3), output, 16, 16, delays, {}, CursorSizes::single);
    EXPECT_EQ(result, AnimationWrite::failed);
    EXPECT_EQ(result.reason, "每帧需要一个延迟: 3 帧，2 个延迟");
    EXPECT_FALSE(std::filesystem::exists(output));
}

TEST_F(AnimatedCursor, FrameFailingInTheCursorWriterStopsEverything) {
    EXPECT_FALSE(create_animated_cursor(flat_frames(3), output, 65536, 16));
    const Lines lines = take_lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "原始图片尺寸: (32, 32), 模式: RGBA");
    EXPECT_TRUE(starts_with(lines[1], "图片转换失败: "));
    EXPECT_TRUE(starts_with(lines[2], "创建临时 CUR 文件失败: " + (folder / "tmp").string()));
    EXPECT_TRUE(lines[2].ends_with(".png"));
    EXPECT_FALSE(std::filesystem::exists(output));
    EXPECT_TRUE(temporary_files().empty());
}

TEST_F(AnimatedCursor, OtherFailuresGiveTheGeneralLineAndCleanUp) {
    const auto undecodable = save_bytes({'x'}, "bad.png");
    int calls = 0;
    const FrameProducer failing = [&]() -> std::vector<AnimationFrame> {
        ++calls;
        throw std::runtime_error("drawing failed");
    };
    struct Case {
        const char* name;
        std::function<bool()> run;
        std::size_t lines_before;
    };
    const std::vector<Case> cases{
        {"output folder missing",
         [&] { return create_animated_cursor(flat_frames(2), folder / "missing" / "out.ani"); }, 6},
        {"undecodable frame", [&] { return create_animated_cursor({RgbaImage(32, 32), undecodable}, output); }, 0},
        {"producer fails", [&] { return create_animated_cursor(failing, output); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(c.run());
        const Lines lines = take_lines();
        ASSERT_EQ(lines.size(), c.lines_before + 1);
        EXPECT_TRUE(starts_with(lines.back(), "创建动画光标失败: ")) << lines.back();
        EXPECT_TRUE(temporary_files().empty());
        EXPECT_FALSE(std::filesystem::exists(output));
    }
    EXPECT_EQ(calls, 1);
    EXPECT_NE(error_text().find("drawing failed"), std::string::npos);
}

TEST_F(AnimatedCursor, ProducerIsCalledOnceAndItsFramesAreUsed) {
    int calls = 0;
    ASSERT_TRUE(create_animated_cursor(
        [&] {
            ++calls;
            return flat_frames(3);
        },
        output));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(read_cursor_file(read_bytes(output)).file.frames.size(), 3u);
}

TEST_F(AnimatedCursor, ProgressFollowsEveryFrameAndACancelAnywhereLeavesTheOldFileAndNoTemporaryFile) {
    const std::vector<std::uint8_t> earlier{'o', 'l', 'd'};
    for (std::size_t cancel_after : {1u, 2u, 4u}) {
        SCOPED_TRACE(cancel_after);
        std::ofstream(output, std::ios::binary).write("old", 3);
        std::vector<std::pair<std::size_t, std::size_t>> told;
        const auto outcome = write_animated_cursor(flat_frames(4), output, 16, 16, 100, [&](std::size_t done, std::size_t total) {
            told.emplace_back(done, total);
            return done < cancel_after;
        });
        EXPECT_EQ(outcome, AnimationWrite::cancelled);
        ASSERT_EQ(told.size(), cancel_after);
        for (std::size_t k = 0; k < told.size(); ++k) EXPECT_EQ(told[k], std::pair(k + 1, std::size_t{4}));
        EXPECT_EQ(read_bytes(output), earlier);
        EXPECT_TRUE(temporary_files().empty());
        // The frames written so far keep their lines; nothing says the file was saved.
        for (const std::string& line : take_lines()) EXPECT_FALSE(starts_with(line, "动画光标文件已保存")) << line;
    }
}

TEST_F(AnimatedCursor, FramesBeyondTheLimitAreRefusedBeforeAnyIsWritten) {
    struct Case {
        CursorSizes sizes;
        std::size_t frames;
        AnimationWrite outcome;  // cancelled: the work had begun
        std::size_t progress_calls;
        const char* refusal;
    };
    const Case cases[] = {
        {CursorSizes::single, MAX_ANIMATION_FRAMES, AnimationWrite::cancelled, 1, nullptr},
        {CursorSizes::single, MAX_ANIMATION_FRAMES + 1, AnimationWrite::failed, 0, "帧数过多: 1001 帧，动画光标最多 1000 帧"},
        {CursorSizes::multi, 170, AnimationWrite::cancelled, 1, nullptr},
        {CursorSizes::multi, 171, AnimationWrite::failed, 0,
         "帧数过多: 171 帧，多尺寸动画光标最多 170 帧；不选“多尺寸 (高分屏)”时最多 1000 帧"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frames);
        const std::vector<AnimationFrame> frames(c.frames, RgbaImage(32, 32, {1, 2, 3, 255}));
        std::size_t calls = 0;
        const auto stop_at_once = [&](std::size_t, std::size_t) { return ++calls, false; };
        EXPECT_EQ(write_animated_cursor(frames, output, 16, 16, 100, stop_at_once, c.sizes), c.outcome);
        EXPECT_EQ(calls, c.progress_calls);
        const Lines lines = take_lines();
        if (c.refusal) {
            EXPECT_EQ(lines, Lines{c.refusal});
        }
        EXPECT_FALSE(std::filesystem::exists(output));
        EXPECT_TRUE(temporary_files().empty());
    }
}

TEST(MultiSizeAnimationLimit, IsTheLongestTheCursorReaderReads) {
    std::vector<RgbaImage> sizes;
    for (const int side : MULTI_CURSOR_SIZES) sizes.emplace_back(side, side, Rgba{1, 2, 3, 255});
    const EncodedFile frame = encode_multi_size_cur(sizes, 16, 16, CURSOR_SIZE);
    ASSERT_TRUE(frame.ok());
    for (const std::size_t frames : {MAX_MULTI_SIZE_ANIMATION_FRAMES, MAX_MULTI_SIZE_ANIMATION_FRAMES + 1}) {
        const std::vector<std::vector<std::uint8_t>> cursors(frames, frame.bytes);
        EXPECT_EQ(read_cursor_file(encode_ani(cursors, 6)).ok(), frames == MAX_MULTI_SIZE_ANIMATION_FRAMES) << frames;
    }
}
