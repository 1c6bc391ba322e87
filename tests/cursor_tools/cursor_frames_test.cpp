#include "cursor_tools/cursor_frames.h"
#include "engine/diagnostics.h"
#include "tests/formats/tiff_builder.h"
#include "tests/support/gif_writer.h"
#include "tests/support/temp_folder.h"

#include <QImage>
#include <QImageReader>
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <string_view>

namespace fs = std::filesystem;
using quorvel::cursor_tools::take_cursor_frames;
using quorvel::testing::GifFrame;
using quorvel::testing::TempFolder;
using Bytes = std::vector<std::uint8_t>;

namespace {

Bytes read_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void write_bytes(const fs::path& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

Bytes first(const Bytes& bytes, std::size_t size) {
    return {bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size)};
}

// An animation of `frames` frames of 8 x 8, each a different solid colour.
Bytes gif_animation(const fs::path& folder, int frames) {
    std::vector<GifFrame> list;
    for (int i = 0; i < frames; ++i) {
        list.push_back({0, 0, 8, 8, std::vector<std::uint8_t>(64, static_cast<std::uint8_t>(i % 4))});
    }
    quorvel::testing::write_gif(folder / "whole.gif", 8, 8, {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {9, 9, 9}}, list);
    return read_bytes(folder / "whole.gif");
}

}  // namespace

// A file cut between two frames is as damaged as one cut inside a frame:
// the frames after the cut are lost, and an animation missing them must not
// come out as a shorter animation.
TEST(CursorFrames, AnAnimationCutShortIsRefusedAsIncomplete) {
    TempFolder folder;
    const Bytes gif = gif_animation(folder.path(), 8);
    const Bytes four_frames = gif_animation(folder.path(), 4);
    // The first four frames of the eight, written alone, less their trailer.
    const Bytes cut_after_four = first(gif, four_frames.size() - 1);
    ASSERT_TRUE(std::equal(cut_after_four.begin(), cut_after_four.end(), four_frames.begin()));
    const Bytes tiff = quorvel::testing::tiff_file(6, 40, 40);

    const struct {
        const char* name;
        Bytes file;
        std::size_t frames;  // when whole
        const char* error;
    } cases[] = {
        {"a whole GIF", gif, 8, ""},
        {"a GIF cut just after its fourth frame", cut_after_four, 0,
         "The GIF file is incomplete: it ends after frame 4 without its trailer"},
        {"a GIF without its trailer alone", first(gif, gif.size() - 1), 0,
         "The GIF file is incomplete: it ends after frame 8 without its trailer"},
        {"a whole six-page TIFF", tiff, 6, ""},
        {"a six-page TIFF cut at half", first(tiff, tiff.size() / 2), 0,
         "The file is incomplete: frame 3 is cut short or missing"},
        {"a six-page TIFF whose last page is cut", first(tiff, tiff.size() - 200), 0,
         "The file is incomplete: frame 6 is cut short or missing"},
    };
    // Qt reads TIFF through its image-formats plug-in, which the Windows
    // build does not ship.
    const bool reads_tiff = QImageReader::supportedImageFormats().contains("tiff");
    for (const auto& c : cases) {
        if (!reads_tiff && std::string_view(c.name).find("TIFF") != std::string_view::npos) continue;
        write_bytes(folder / "input", c.file);
        const auto taken = take_cursor_frames(folder / "input");
        EXPECT_EQ(taken.error, c.error) << c.name;
        if (c.error[0] == '\0') {
            EXPECT_EQ(taken.frames.size(), c.frames) << c.name;
        }
    }
}

// Pages turned by their Orientation tag are frames turned as a still of
// that page is: a quarter turn clockwise puts the stored bottom-left pixel,
// darker than the top row's, top left.
TEST(CursorFrames, TheFramesOfATurnedTiffAreTurnedAsItsStillIs) {
    if (!QImageReader::supportedImageFormats().contains("tiff")) GTEST_SKIP() << "no TIFF plug-in in this build";
    TempFolder folder;
    // Grey levels 0 7 14 over 21 28 35 on the first page.
    write_bytes(folder / "pages.tiff", quorvel::testing::tiff_file(2, 3, 2, false, 6));
    write_bytes(folder / "still.tiff", quorvel::testing::tiff_file(1, 3, 2, false, 6));
    const auto pages = take_cursor_frames(folder / "pages.tiff");
    const auto still = take_cursor_frames(folder / "still.tiff");
    ASSERT_EQ(pages.error, "");
    ASSERT_EQ(still.error, "");
    ASSERT_EQ(pages.frames.size(), 2u);
    const auto& frame = std::get<quorvel::RgbaImage>(pages.frames[0]);
    EXPECT_EQ(frame, std::get<quorvel::RgbaImage>(still.frames.at(0)));
    EXPECT_GT(frame.pixel(0, 0).r, frame.pixel(31, 0).r + 10);
}

// A multi-size cursor made from the frames as they are taken out is the one
// the whole frames give: frames no larger than the largest size are kept
// whole, larger ones are resampled to every size straight away.
TEST(CursorFrames, FramesTakenOutForEverySizeGiveTheCursorTheWholeFramesWould) {
    TempFolder folder;
    for (const int side : {40, 300}) {
        SCOPED_TRACE(side);
        std::vector<GifFrame> list;
        for (int i = 0; i < 2; ++i) {
            std::vector<std::uint8_t> indices(static_cast<std::size_t>(side) * side);
            for (std::size_t k = 0; k < indices.size(); ++k) indices[k] = static_cast<std::uint8_t>((k / 7 + k % 5 + i) % 4);
            list.push_back({0, 0, side, side, indices});
        }
        const fs::path gif = folder / "in.gif";
        quorvel::testing::write_gif(gif, side, side, {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {9, 9, 9}}, list);

        const auto taken = take_cursor_frames(gif, {}, quorvel::CursorSizes::multi);
        ASSERT_EQ(taken.error, "");
        ASSERT_EQ(taken.frames.size(), 2u);
        EXPECT_EQ(std::holds_alternative<quorvel::SizedFrame>(taken.frames[0]), side > 256);
        std::vector<quorvel::AnimationFrame> whole;
        for (const auto& frame : list) {
            quorvel::RgbaImage image(side, side);
            const std::array<quorvel::Rgba, 4> palette{{{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {9, 9, 9, 255}}};
            for (int y = 0; y < side; ++y) {
                for (int x = 0; x < side; ++x) image.set_pixel(x, y, palette[frame.indices[static_cast<std::size_t>(y * side + x)]]);
            }
            whole.emplace_back(image);
        }
        quorvel::DiagnosticCapture quiet;
        using Frames = const std::vector<quorvel::AnimationFrame>;
        for (const auto& [frames, name] : {std::pair<Frames*, const char*>{&taken.frames, "taken.ani"}, {&whole, "whole.ani"}}) {
            ASSERT_EQ(quorvel::write_animated_cursor(*frames, folder / name, 16, 16, 100, {}, quorvel::CursorSizes::multi),
                      quorvel::AnimationWrite::written);
        }
        EXPECT_EQ(read_bytes(folder / "taken.ani"), read_bytes(folder / "whole.ani"));
    }
}

// A still image taken out as a frame gives the cursor that the writer makes
// from the same file by its path, at either sizes: read shrunk as far as the
// sizes allow, then resampled.
TEST(CursorFrames, AStillGivesTheCursorItsPathWould) {
    TempFolder folder;
    QImage picture(1100, 1030, QImage::Format_ARGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) picture.setPixel(x, y, qRgba(x * 7 % 256, y * 3 % 256, (x ^ y) % 256, 255));
    const fs::path still = folder / "still.png";
    ASSERT_TRUE(picture.save(QString::fromStdString(still.string()), "PNG"));

    quorvel::DiagnosticCapture quiet;
    for (const auto sizes : {quorvel::CursorSizes::single, quorvel::CursorSizes::multi}) {
        const auto taken = take_cursor_frames(still, {}, sizes);
        ASSERT_EQ(taken.error, "");
        ASSERT_EQ(taken.frames.size(), 1u);
        const std::vector<quorvel::AnimationFrame> from_frames{taken.frames[0], taken.frames[0]};
        const std::vector<quorvel::AnimationFrame> from_path{still, still};
        ASSERT_EQ(quorvel::write_animated_cursor(from_frames, folder / "frames.ani", 16, 16, 100, {}, sizes),
                  quorvel::AnimationWrite::written);
        ASSERT_EQ(quorvel::write_animated_cursor(from_path, folder / "path.ani", 16, 16, 100, {}, sizes),
                  quorvel::AnimationWrite::written);
        EXPECT_EQ(read_bytes(folder / "frames.ani"), read_bytes(folder / "path.ani"))
            << (sizes == quorvel::CursorSizes::multi ? "multi-size" : "single size");
    }
}
