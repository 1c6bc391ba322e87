#include "engine/animated_cursor.h"
#include "formats/cursor_reader.h"
#include "formats/cursor_sizes.h"
#include "formats/parallel.h"
#include "formats/png.h"
#include "formats/resample.h"
#include "app/qt_images.h"
#include "engine/image_io.h"
#include "engine/image_to_cursor.h"
#include "tests/engine/engine_fixture.h"
#include "tests/formats/byte_helpers.h"

#include <filesystem>
#include <fstream>

using namespace quorvel;
using quorvel::testing::EngineTest;
using quorvel::testing::gradient_image;
using quorvel::testing::u16_at;
using quorvel::testing::u32_at;
using Lines = std::vector<std::string>;

namespace {

const std::string ALL_SIZES = "32x32, 48x48, 64x64, 96x96, 128x128, 256x256";

// Fine stripes and a soft edge: a size made from another size instead of
// from this source comes out visibly different.
RgbaImage striped(int side) {
    RgbaImage image(side, side);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const auto stripe = static_cast<std::uint8_t>((x / 3 + y / 5) % 2 ? 230 : 20);
            image.set_pixel(x, y, {stripe, static_cast<std::uint8_t>(x * 255 / side), static_cast<std::uint8_t>(y),
                                   static_cast<std::uint8_t>(x < side / 4 ? 0 : 255)});
        }
    }
    return image;
}

// Checks the directory of a multi-size cursor file entry by entry: sizes,
// hot spots scaled from the given 32x32 one, the 256 entry a PNG stream.
void expect_multi_size_directory(const std::vector<std::uint8_t>& bytes, int hot_x, int hot_y) {
    ASSERT_GT(bytes.size(), 6 + 16 * MULTI_CURSOR_SIZES.size());
    EXPECT_EQ(u16_at(bytes, 2), 2);  // a cursor
    ASSERT_EQ(u16_at(bytes, 4), MULTI_CURSOR_SIZES.size());
    for (std::size_t i = 0; i < MULTI_CURSOR_SIZES.size(); ++i) {
        const int side = MULTI_CURSOR_SIZES[i];
        SCOPED_TRACE(side);
        const std::size_t entry = 6 + 16 * i;
        EXPECT_EQ(bytes[entry], side == 256 ? 0 : side);
        EXPECT_EQ(bytes[entry + 1], side == 256 ? 0 : side);
        EXPECT_EQ(u16_at(bytes, entry + 4), scale_hot_spot(hot_x, 32, side));
        EXPECT_EQ(u16_at(bytes, entry + 6), scale_hot_spot(hot_y, 32, side));
        const std::size_t offset = u32_at(bytes, entry + 12);
        ASSERT_LT(offset + 8, bytes.size());
        const std::span<const std::uint8_t> data(bytes.data() + offset, u32_at(bytes, entry + 8));
        EXPECT_EQ(has_png_signature(data), side == 256);
    }
}

}  // namespace

class MultiSizeCursor : public EngineTest {
protected:
    std::filesystem::path cursor = folder / "out.cur";
    std::filesystem::path animation = folder / "out.ani";
};

TEST_F(MultiSizeCursor, EverySizeIsResampledFromTheSourceWithItsOwnHotSpot) {
    const RgbaImage source = striped(300);
    const auto png = save(to_qimage(source), "in.png", "PNG");
    ASSERT_TRUE(image_to_cursor(png, cursor, 5, 31, CursorSizes::multi));
    EXPECT_EQ(take_lines(), (Lines{"原始图片尺寸: (300, 300), 模式: RGBA", "调整图片大小为 " + ALL_SIZES,
                                   "光标文件已保存: " + cursor.string(),
                                   "尺寸: " + ALL_SIZES + ", 热点: (5, 31), (8, 47), (10, 62), (15, 93), (20, 124), (40, 248)"}));

    const auto bytes = read_bytes(cursor);
    expect_multi_size_directory(bytes, 5, 31);
    const auto read = read_cursor_file(bytes);
    ASSERT_TRUE(read.ok()) << read.error;
    ASSERT_EQ(read.file.frames.size(), MULTI_CURSOR_SIZES.size());
    const RgbaImage smallest = resize_lanczos3(source, 32, 32);
    for (std::size_t i = 0; i < MULTI_CURSOR_SIZES.size(); ++i) {
        const int side = MULTI_CURSOR_SIZES[i];
        SCOPED_TRACE(side);
        EXPECT_EQ(read.file.frames[i].image, resize_lanczos3(source, side, side));
        if (side > 32) {
            EXPECT_NE(read.file.frames[i].image, resize_lanczos3(smallest, side, side));
        }
    }
    // Qt's reader, which the previews use, takes the file too.
    const ImageResult decoded = decode_image(cursor);
    ASSERT_TRUE(decoded.ok()) << decoded.error;
    EXPECT_EQ(decoded.image.pixels, resize_lanczos3(source, 256, 256));
}

TEST_F(MultiSizeCursor, HotSpotsAreKeptInsideEverySizeAndOutOfRangeOnesRefused) {
    const auto png = save(to_qimage(gradient_image(40, 30)), "in.png", "PNG");
    ASSERT_TRUE(image_to_cursor(png, cursor, 40, 65535, CursorSizes::multi));
    expect_multi_size_directory(read_bytes(cursor), 40, 65535);
    EXPECT_EQ(u16_at(read_bytes(cursor), 6 + 4), 31);  // even the 32x32 image's
    EXPECT_EQ(take_lines().back(),
              "尺寸: " + ALL_SIZES + ", 热点: (31, 31), (47, 47), (63, 63), (95, 95), (127, 127), (255, 255)");

    for (auto [x, y] : {std::pair<std::int64_t, std::int64_t>{-1, 0}, {0, 65536}}) {
        EXPECT_FALSE(image_to_cursor(png, folder / "refused.cur", x, y, CursorSizes::multi));
        EXPECT_EQ(take_lines().back().rfind("图片转换失败: hot spot", 0), 0u);
        EXPECT_FALSE(std::filesystem::exists(folder / "refused.cur"));
    }
}

TEST_F(MultiSizeCursor, PaletteAndGreyImagesSayTheModeAfterResizing) {
    const auto grey = save(to_qimage(gradient_image(32, 32)).convertToFormat(QImage::Format_Grayscale8), "grey.png", "PNG");
    ASSERT_TRUE(image_to_cursor(grey, cursor, 0, 0, CursorSizes::multi));
    const Lines lines = take_lines();
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[1], "调整图片大小为 " + ALL_SIZES);
    EXPECT_EQ(lines[2], "转换图片模式从 L 到 RGBA");
}

TEST_F(MultiSizeCursor, AnimatedFramesHoldEverySizeResampledFromEachFrame) {
    const RgbaImage large = striped(300);
    const RgbaImage small = gradient_image(40, 30);
    const auto by_path = save(to_qimage(small), "frame.png", "PNG");
    ASSERT_EQ(write_animated_cursor({large, by_path}, animation, 16, 16, 100, {}, CursorSizes::multi),
              AnimationWrite::written);
    EXPECT_EQ(take_lines(), (Lines{"动画光标文件已保存: " + animation.string(), "帧数: 2, 延迟: 100ms",
                                   "尺寸: " + ALL_SIZES + ", 热点: (16, 16), (24, 24), (32, 32), (48, 48), (64, 64), (128, 128)"}));
    EXPECT_TRUE(temporary_files().empty());

    const auto read = read_cursor_file(read_bytes(animation));
    ASSERT_TRUE(read.ok()) << read.error;
    ASSERT_EQ(read.file.frame_sizes.size(), 2u);
    for (std::size_t frame = 0; frame < 2; ++frame) {
        const RgbaImage& source = frame == 0 ? large : small;
        ASSERT_EQ(read.file.frame_sizes[frame].size(), MULTI_CURSOR_SIZES.size());
        for (std::size_t i = 0; i < MULTI_CURSOR_SIZES.size(); ++i) {
            const int side = MULTI_CURSOR_SIZES[i];
            const CursorFrame& image = read.file.frame_sizes[frame][i];
            EXPECT_EQ(image.image, resize_lanczos3(source, side, side)) << frame << " at " << side;
            EXPECT_EQ(image.hot_x, side / 2);
        }
    }
    EXPECT_EQ(read.file.rates_jiffies, (std::vector<std::uint32_t>{6, 6}));
}

// The frames are made a batch at a time over the cores: with more frames
// than a batch holds, each must still land in its own place, and progress
// must count up one frame at a time to where a cancel stops it.
TEST_F(MultiSizeCursor, AnimatedFramesKeepTheirOrderAcrossBatchesAndStopWhereCancelled) {
    const std::size_t count = 2 * parallel_threads() + 3;
    std::vector<AnimationFrame> frames;
    for (std::size_t i = 0; i < count; ++i) frames.emplace_back(RgbaImage(40, 40, {static_cast<std::uint8_t>(i), 9, 9, 255}));

    std::vector<std::size_t> told;
    const auto tell = [&](std::size_t done, std::size_t total) {
        EXPECT_EQ(total, count);
        told.push_back(done);
        return true;
    };
    ASSERT_EQ(write_animated_cursor(frames, animation, 16, 16, 100, tell, CursorSizes::multi), AnimationWrite::written);
    take_lines();
    std::vector<std::size_t> each(count);
    for (std::size_t i = 0; i < count; ++i) each[i] = i + 1;
    EXPECT_EQ(told, each);
    const auto read = read_cursor_file(read_bytes(animation));
    ASSERT_TRUE(read.ok()) << read.error;
    ASSERT_EQ(read.file.frame_sizes.size(), count);
    for (std::size_t i = 0; i < count; ++i) {
        for (const CursorFrame& image : read.file.frame_sizes[i]) EXPECT_EQ(image.image.pixel(7, 7).r, i) << image.image.width();
    }

    const std::size_t stop_at = parallel_threads() + 2;  // inside the second batch
    told.clear();
    const auto cancel = [&](std::size_t done, std::size_t) {
        told.push_back(done);
        return done < stop_at;
    };
    EXPECT_EQ(write_animated_cursor(frames, folder / "cancelled.ani", 16, 16, 100, cancel, CursorSizes::multi),
              AnimationWrite::cancelled);
    EXPECT_EQ(told, std::vector<std::size_t>(each.begin(), each.begin() + static_cast<std::ptrdiff_t>(stop_at)));
    EXPECT_FALSE(std::filesystem::exists(folder / "cancelled.ani"));
    EXPECT_EQ(take_lines(), Lines{});
}

TEST_F(MultiSizeCursor, AnimatedFailuresAndCancelsLeaveTheOldFile) {
    std::ofstream(animation, std::ios::binary).write("old", 3);
    const std::vector<AnimationFrame> frames{RgbaImage(50, 50, {1, 2, 3, 255}), RgbaImage(50, 50, {4, 5, 6, 255})};
    std::vector<RgbaImage> wrong_sizes(MULTI_CURSOR_SIZES.size(), RgbaImage(32, 32));
    struct Case {
        const char* name;
        std::vector<AnimationFrame> frames;
        std::int64_t hot_x;
        bool cancel;
        AnimationWrite outcome;
    };
    const std::vector<Case> cases{
        {"hot spot out of range", frames, 65536, false, AnimationWrite::failed},
        {"a sized frame of the wrong sizes", {frames[0], SizedFrame{wrong_sizes}}, 16, false, AnimationWrite::failed},
        {"undecodable frame", {frames[0], save_bytes({'x'}, "bad.png")}, 16, false, AnimationWrite::failed},
        {"cancelled", frames, 16, true, AnimationWrite::cancelled},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto outcome = write_animated_cursor(c.frames, animation, c.hot_x, 16, 100,
                                                   [&](std::size_t, std::size_t) { return !c.cancel; }, CursorSizes::multi);
        EXPECT_EQ(outcome, c.outcome);
        const Lines lines = take_lines();
        if (c.outcome == AnimationWrite::failed) {
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_EQ(lines[0].rfind("创建动画光标失败: ", 0), 0u) << lines[0];
        } else {
            EXPECT_EQ(lines, Lines{});
        }
        EXPECT_EQ(read_bytes(animation), (std::vector<std::uint8_t>{'o', 'l', 'd'}));
        EXPECT_TRUE(temporary_files().empty());
    }
}
