// Photographs whose EXIF block says how to turn them: every reading of them
// shows them as viewers do, whatever the format and the size asked for.

#include "app/qt_images.h"
#include "engine/animated_cursor.h"
#include "engine/image_io.h"
#include "engine/image_to_cursor.h"
#include "formats/orientation.h"
#include "formats/png.h"
#include "tests/engine/engine_fixture.h"
#include "tests/formats/exif_builder.h"
#include "tests/formats/tiff_builder.h"

#include <QImageReader>

#include <functional>
#include <string>

using namespace quorvel;
using namespace quorvel::testing;

namespace {

// A block of 64 pixels lets every decoder halve the image for a small
// request and keeps each block's centre clear of a JPEG's blurred edges.
constexpr int BLOCK = 64;

struct Format {
    const char* name;
    std::function<Bytes(const RgbaImage&, std::uint32_t orientation)> file;
};

const Format FORMATS[] = {
    {"JPEG", [](const RgbaImage& image, std::uint32_t orientation) {
         const EncodedFile jpeg = encode_image(image, "JPEG");
         return jpeg_with_exif(jpeg.bytes, exif_block({.orientation = orientation, .jpeg_prefix = true}));
     }},
    {"PNG", [](const RgbaImage& image, std::uint32_t orientation) {
         return png_with_chunk(encode_png(image), "eXIf", exif_block({.orientation = orientation, .big_endian = true}));
     }},
    {"WebP", [](const RgbaImage& image, std::uint32_t orientation) {
         return webp_with_chunk(webp_still(image, false), static_cast<std::uint32_t>(image.width()),
                                static_cast<std::uint32_t>(image.height()), "EXIF",
                                exif_block({.orientation = orientation}));
     }},
};

using ImageOrientation = EngineTest;

}  // namespace

TEST_F(ImageOrientation, PhotographsAreReadTurnedAsViewersShowThem) {
    const RgbaImage stored = lettered_blocks(3, 2, BLOCK);
    for (const Format& format : FORMATS) {
        for (std::uint32_t value = 1; value <= 8; ++value) {
            const Bytes file = format.file(stored, value);
            const bool swapped = value >= 5;
            const ImageSize shown = swapped ? ImageSize(2 * BLOCK, 3 * BLOCK) : ImageSize(3 * BLOCK, 2 * BLOCK);
            // At full size, and halved while decoded for a small request.
            for (const int target_side : {0, 16}) {
                const ImageResult read = decode_image_data(file, format.name, target_side);
                const std::string where = std::string(format.name) + " orientation " + std::to_string(value) +
                                          " asked for " + std::to_string(target_side);
                ASSERT_TRUE(read.ok()) << where << ": " << read.error;
                EXPECT_EQ(read.image.size, shown) << where;
                const int factor = target_side == 0 ? 1 : 2;
                EXPECT_EQ(read.image.pixels.width(), shown.width() / factor) << where;
                EXPECT_EQ(read.image.pixels.height(), shown.height() / factor) << where;
                EXPECT_EQ(abc_def_rows(read.image.pixels), SHOWN_ABC_DEF[value - 1]) << where;
            }
        }
    }
}

// The window's Qt plug-ins read a TIFF's own Orientation tag (274), the
// same values as EXIF's.
TEST_F(ImageOrientation, ATiffIsTurnedByItsOwnTag) {
    if (!QImageReader::supportedImageFormats().contains("tiff")) GTEST_SKIP() << "no TIFF plug-in in this build";
    const Bytes tiff = tiff_file(1, 3, 2, false, 6);
    const ImageResult read = decode_image_data(tiff, "page.tiff", 0, window_image_decoders());
    ASSERT_TRUE(read.ok()) << read.error;
    EXPECT_EQ(read.image.size, ImageSize(2, 3));
    // The grey levels the builder writes, i * 7: 0 7 14 over 21 28 35,
    // turned a quarter clockwise.
    const RgbaImage& shown = read.image.pixels;
    EXPECT_EQ(shown.pixel(0, 0).r, 21);
    EXPECT_EQ(shown.pixel(1, 0).r, 0);
    EXPECT_EQ(shown.pixel(0, 2).r, 35);
}

// The hot spot is given on the turned picture, so each conversion must
// give what it gives for the same picture stored upright.
TEST_F(ImageOrientation, EveryConversionGivesWhatThePictureStoredUprightGives) {
    struct Conversion {
        const char* name;
        std::function<bool(const std::filesystem::path& image, const std::filesystem::path& out)> run;
    };
    const Conversion conversions[] = {
        {"single-size cursor", [](const auto& image, const auto& out) { return image_to_cursor(image, out, 3, 20); }},
        {"multi-size cursor",
         [](const auto& image, const auto& out) { return image_to_cursor(image, out, 3, 20, CursorSizes::multi); }},
        {"animated cursor", [](const auto& image, const auto& out) {
             return create_animated_cursor(std::vector<AnimationFrame>{image, image}, out, 3, 20);
         }},
        {"multi-size animated cursor", [](const auto& image, const auto& out) {
             return write_animated_cursor({image, image}, out, 3, 20, 100, {}, CursorSizes::multi) ==
                    AnimationWrite::written;
         }},
    };
    const RgbaImage stored = lettered_blocks(3, 2, 8);
    for (std::uint32_t value = 2; value <= 8; ++value) {
        const auto turned = save_bytes(png_with_chunk(encode_png(stored), "eXIf", exif_block({.orientation = value})),
                                       "turned.png");
        const auto upright_file = save_bytes(encode_png(upright(stored, static_cast<Orientation>(value))), "upright.png");
        for (const Conversion& conversion : conversions) {
            const std::string where = std::string(conversion.name) + ", orientation " + std::to_string(value);
            ASSERT_TRUE(conversion.run(turned, folder / "from_turned")) << where;
            ASSERT_TRUE(conversion.run(upright_file, folder / "from_upright")) << where;
            EXPECT_EQ(read_bytes(folder / "from_turned"), read_bytes(folder / "from_upright")) << where;
        }
    }
}
