#include "cursor_tools/image_preview_widget.h"
#include "engine/image_to_cursor.h"
#include "formats/cursor_reader.h"
#include "formats/png.h"
#include "tests/formats/exif_builder.h"
#include "tests/cursor_tools/test_images.h"
#include "tests/formats/coloured_sizes.h"
#include "tests/support/temp_folder.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string_view>

using quorvel::testing::TempFolder;
using quorvel::testing::write_png;

namespace {

struct Press {
    const char* name;
    QSize image;
    QPoint at;
    std::optional<QPoint> hot_spot;
    friend void PrintTo(const Press& press, std::ostream* out) { *out << press.name; }
};

class PreviewMapping : public ::testing::TestWithParam<Press> {};

}  // namespace

TEST_P(PreviewMapping, MapsThePressOnTheFittedImageToACursorPixel) {
    const Press& press = GetParam();
    TempFolder folder;
    ImagePreviewWidget preview;
    preview.set_image(write_png(folder / "image.png", press.image.width(), press.image.height()));

    QTest::mouseClick(&preview, Qt::LeftButton, {}, press.at);
    EXPECT_EQ(preview.click_point(), press.at);
    EXPECT_EQ(preview.get_click_pos(), press.hot_spot);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PreviewMapping,
    ::testing::Values(
        // 400 x 100 is shown 200 x 50 at (0, 75).
        Press{"WideImageMiddle", {400, 100}, {100, 100}, QPoint(16, 16)},
        Press{"WideImageBelowIsTheMargin", {400, 100}, {100, 125}, std::nullopt},
        Press{"WideImageAboveIsTheMargin", {400, 100}, {100, 74}, std::nullopt},
        Press{"WideImageLastPixel", {400, 100}, {199, 124}, QPoint(31, 31)},
        // 392 x 400 is shown 196 x 200 at (2, 0); 49 * (32.0 / 196) is just below 8.
        Press{"TallImageTruncatesInDoublePrecision", {392, 400}, {51, 10}, QPoint(7, 1)},
        Press{"TallImageLeftMargin", {392, 400}, {1, 10}, std::nullopt},
        Press{"TallImageRightEdgeIsOutside", {392, 400}, {198, 10}, std::nullopt},
        // 1600 x 1649 is shown 194 x 200 at (3, 0), as its stored size
        // fits; read shrunk to 800 x 825, it would fit 193 wide.
        Press{"LargeImageKeepsItsStoredShape", {1600, 1649}, {196, 100}, QPoint(31, 16)},
        // Small images are enlarged to fill the preview.
        // (QTest reads a press at (0, 0) as one at the centre.)
        Press{"SmallImageFirstPixel", {10, 10}, {1, 1}, QPoint(0, 0)},
        Press{"SmallImageLastPixel", {10, 10}, {199, 199}, QPoint(31, 31)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ImagePreviewWidget, StartsEmptyWithAFixedSizeAndCrossPointer) {
    ImagePreviewWidget preview;
    EXPECT_EQ(preview.size(), QSize(200, 200));
    EXPECT_EQ(preview.minimumSize(), preview.maximumSize());
    EXPECT_EQ(preview.cursor().shape(), Qt::CrossCursor);
    EXPECT_TRUE(preview.pixmap().isNull());
    EXPECT_EQ(preview.get_click_pos(), std::nullopt);
}

TEST(ImagePreviewWidget, WithoutAnImageRecordsNoPressButStillNotifies) {
    TempFolder folder;
    std::ofstream(folder / "broken.png") << "not an image";
    ImagePreviewWidget preview;
    preview.set_image(QString::fromStdString((folder / "broken.png").string()));
    QSignalSpy clicked(&preview, &ImagePreviewWidget::clicked);

    QTest::mouseClick(&preview, Qt::RightButton, {}, QPoint(50, 50));
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_EQ(preview.click_point(), std::nullopt);
    EXPECT_EQ(preview.get_click_pos(), std::nullopt);
    EXPECT_EQ(preview.grab().toImage().pixelColor(50, 50), QColor(240, 240, 240));
}

TEST(ImagePreviewWidget, PaintsTheImageOnGreyAndTheRedMarkWhereThePressWasEvenInTheMargin) {
    TempFolder folder;
    ImagePreviewWidget preview;
    preview.set_image(write_png(folder / "wide.png", 400, 100, QColor(0, 0, 255)));
    QTest::mouseClick(&preview, Qt::LeftButton, {}, QPoint(100, 125));

    const QImage shown = preview.grab().toImage();
    EXPECT_EQ(shown.pixelColor(5, 5), QColor(240, 240, 240));
    EXPECT_EQ(shown.pixelColor(5, 100), QColor(0, 0, 255));
    // Arms 10 pixels long and a circle of radius 5, 2 pixels wide, round (100, 125).
    EXPECT_EQ(shown.pixelColor(92, 125), QColor(255, 0, 0));
    EXPECT_EQ(shown.pixelColor(100, 133), QColor(255, 0, 0));
    const QColor on_circle = shown.pixelColor(96, 121);
    EXPECT_GT(on_circle.red(), 200);
    EXPECT_LT(on_circle.green(), 100);
    EXPECT_EQ(shown.pixelColor(107, 131), QColor(240, 240, 240));
    EXPECT_EQ(shown.pixelColor(112, 125), QColor(240, 240, 240));
}

// The hot spot is picked on the picture the cursor shows best: of a
// multi-size cursor, its largest image, scaled down to the preview.
TEST(ImagePreviewWidget, AMultiSizeCursorShowsItsLargestImageScaledDown) {
    TempFolder folder;
    const auto bytes = quorvel::testing::coloured_multi_size_cursor(0, 0);
    std::ofstream(folder / "sizes.cur", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    ImagePreviewWidget preview;
    preview.set_image(QString::fromStdString((folder / "sizes.cur").string()));

    ASSERT_EQ(preview.pixmap().size(), QSize(200, 200));
    const quorvel::Rgba largest = quorvel::testing::colour_of_size(256);
    EXPECT_EQ(preview.grab().toImage().pixelColor(100, 100), QColor(largest.r, largest.g, largest.b));
}

// A photograph is shown turned as viewers show it, and the hot spot picked
// on it lands on the same block of the cursor the conversion writes.
TEST(ImagePreviewWidget, APhotographIsShownTurnedAndItsHotSpotMatchesTheTurnedCursor) {
    using namespace quorvel::testing;
    TempFolder folder;
    const quorvel::RgbaImage stored = lettered_blocks(3, 2, 64);
    for (std::uint32_t value = 1; value <= 8; ++value) {
        const auto file = png_with_chunk(quorvel::encode_png(stored), "eXIf", exif_block({.orientation = value}));
        std::ofstream(folder / "photo.png", std::ios::binary)
            .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
        ImagePreviewWidget preview;
        preview.set_image(QString::fromStdString((folder / "photo.png").string()));
        const bool swapped = value >= 5;
        // 192 x 128 stored; fitted to 200, shown 200 x 133, or 133 x 200 when turned a quarter.
        ASSERT_EQ(preview.pixmap().size(), swapped ? QSize(133, 200) : QSize(200, 133)) << value;

        const std::string_view shown = SHOWN_ABC_DEF[value - 1];
        const int columns = swapped ? 2 : 3, rows = swapped ? 3 : 2;
        const QPoint offset((200 - preview.pixmap().width()) / 2, (200 - preview.pixmap().height()) / 2);
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < columns; ++column) {
                const char letter = shown[static_cast<std::size_t>(row * (columns + 1) + column)];
                const QPoint at = offset + QPoint((2 * column + 1) * preview.pixmap().width() / (2 * columns),
                                                  (2 * row + 1) * preview.pixmap().height() / (2 * rows));
                QTest::mouseClick(&preview, Qt::LeftButton, {}, at);
                const auto hot_spot = preview.get_click_pos();
                ASSERT_TRUE(hot_spot) << value;
                ASSERT_TRUE(quorvel::image_to_cursor(folder / "photo.png", folder / "photo.cur", hot_spot->x(),
                                                     hot_spot->y()));
                std::ifstream in(folder / "photo.cur", std::ios::binary);
                const std::vector<std::uint8_t> cursor{std::istreambuf_iterator<char>(in), {}};
                const auto read = quorvel::read_cursor_file(cursor);
                ASSERT_TRUE(read.ok()) << read.error;
                const quorvel::RgbaImage& pixels = read.file.frames.at(0).image;
                EXPECT_EQ(nearest_letter(pixels.pixel(hot_spot->x(), hot_spot->y())), letter)
                    << "orientation " << value << ", block " << letter;
            }
        }
    }
}
