#include "app/qt_images.h"
#include "engine/diagnostics.h"
#include "formats/byte_io.h"
#include "formats/cur_writer.h"
#include "formats/png.h"
#include "engine/image_io.h"
#include "tests/engine/engine_fixture.h"
#include "tests/formats/byte_helpers.h"
#include "tests/formats/gif_builder.h"
#include "tests/formats/png_builder.h"
#include "tests/formats/webp_builder.h"

#include <QBuffer>
#include <QImageWriter>

#include <array>
#include <chrono>

using namespace quorvel;
using namespace quorvel::bytes;
using quorvel::testing::EngineTest;
using quorvel::testing::pattern_image;

namespace {

QImage palette_image(int width, int height, bool with_alpha) {
    QImage image(width, height, QImage::Format_Indexed8);
    image.setColorTable({qRgba(255, 0, 0, 255), qRgba(0, 0, 255, with_alpha ? 0 : 255)});
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) image.setPixel(x, y, static_cast<uint>((x + y) % 2));
    }
    return image;
}

}  // namespace

using ImageIo = EngineTest;

TEST_F(ImageIo, ModesAreNamedAfterTheStoredImage) {
    struct Case {
        const char* file;
        QImage image;
        const char* format;
        const char* mode;
        const char* after_resize;
    };
    const std::vector<Case> cases{
        {"rgba.png", pattern_image(8, 8, QImage::Format_ARGB32), "PNG", "RGBA", "RGBA"},
        {"rgb.png", pattern_image(8, 8, QImage::Format_RGB32), "PNG", "RGB", "RGB"},
        {"rgb.jpg", pattern_image(8, 8, QImage::Format_RGB32), "JPEG", "RGB", "RGB"},
        {"grey.jpg", pattern_image(8, 8, QImage::Format_Grayscale8), "JPEG", "L", "L"},
        {"rgb.bmp", pattern_image(8, 8, QImage::Format_RGB888), "BMP", "RGB", "RGB"},
        {"grey.png", pattern_image(8, 8, QImage::Format_Grayscale8), "PNG", "L", "L"},
        {"palette.png", palette_image(8, 8, false), "PNG", "P", "RGB"},
        {"palette_alpha.png", palette_image(8, 8, true), "PNG", "P", "RGBA"},
        {"mono.png", palette_image(8, 8, false).convertToFormat(QImage::Format_Mono), "PNG", "1", "L"},
    };
    for (const Case& c : cases) {
        const auto decoded = decode_image(save(c.image, c.file, c.format));
        ASSERT_TRUE(decoded.ok()) << c.file << ": " << decoded.error;
        EXPECT_EQ(mode_name(decoded.image.mode), c.mode) << c.file << " decoded as Qt format " << QImage(QString::fromStdString((folder / c.file).string())).format();
        EXPECT_EQ(mode_name(resized_mode(decoded.image)), c.after_resize) << c.file;
        EXPECT_EQ(decoded.image.pixels.width(), 8);
    }

    // Grey with alpha, which Qt itself widens to RGBA.
    const auto grey_alpha = quorvel::testing::png_file({2, 1, 8, 4, 0, {0, 10, 20, 30, 40}});
    const auto decoded = decode_image(save_bytes(grey_alpha, "la.png"));
    ASSERT_TRUE(decoded.ok()) << decoded.error;
    EXPECT_EQ(decoded.image.mode, PixelMode::grey_alpha);
    EXPECT_EQ(decoded.image.pixels.pixel(1, 0), (Rgba{30, 30, 30, 40}));
}

TEST_F(ImageIo, WebpIsReadWithoutAnyPlugIn) {
    const RgbaImage opaque(300, 200, {40, 80, 120, 255});
    const auto decoded = decode_image(save_bytes(quorvel::testing::webp_still(opaque, true), "photo.webp"), 8);
    ASSERT_TRUE(decoded.ok()) << decoded.error;
    EXPECT_EQ(decoded.image.size, ImageSize(300, 200));
    EXPECT_EQ(decoded.image.mode, PixelMode::rgb);
    EXPECT_EQ(decoded.image.pixels.width(), 50);  // scaled while decoded, to four times the side asked for
    EXPECT_EQ(decoded.image.pixels.pixel(10, 10), (Rgba{40, 80, 120, 255}));

    const auto file = quorvel::testing::webp_still(RgbaImage(9, 9, {1, 2, 3, 4}), true);
    const auto cut = decode_image(save_bytes(std::vector<std::uint8_t>(file.begin(), file.end() - 3), "cut.webp"));
    EXPECT_EQ(cut.error, "cannot read the image " + path_text(folder / "cut.webp") + ": the file ends before the image does");
}

// The console has no Qt: it reads what the engine reads itself. The window
// hands the formats of Qt's plug-ins in beside them.
TEST_F(ImageIo, WithoutTheWindowsDecoderOnlyTheEnginesOwnFormatsAreRead) {
    const QImage image = pattern_image(8, 8, QImage::Format_RGB888);
    const auto own = encode_image(to_rgba(image), "BMP");
    QByteArray ppm;
    QBuffer buffer(&ppm);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(QImageWriter(&buffer, "PPM").write(image));
    ASSERT_TRUE(decode_image_data(ppm, "picture.ppm").ok());
    ASSERT_TRUE(decode_image_data(std::span(reinterpret_cast<const std::uint8_t*>(ppm.constData()),
                                            static_cast<std::size_t>(ppm.size())),
                                  "picture.ppm", 0, window_image_decoders())
                    .ok());

    const auto refused = decode_image_data(std::span(reinterpret_cast<const std::uint8_t*>(ppm.constData()),
                                                     static_cast<std::size_t>(ppm.size())),
                                           "picture.ppm");
    const auto read = decode_image(save_bytes(own.bytes, "picture.bmp"));
    EXPECT_EQ(refused.error, std::string("cannot read the image picture.ppm: ") + UNSUPPORTED_IMAGE_FORMAT);
    ASSERT_TRUE(read.ok()) << read.error;
    EXPECT_EQ(read.image.pixels, to_rgba(image));
}

// A GIF's first image is whole once its pixel data has ended: what follows
// (other frames, the trailer) is not needed for it.
TEST_F(ImageIo, AGifGivesItsFirstImageOnceItsPixelDataIsWhole) {
    std::vector<std::uint8_t> indices(600);
    for (std::size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<std::uint8_t>(i % 4);
    const auto whole = quorvel::testing::gif_file(30, 20, indices);
    const auto read = [](std::span<const std::uint8_t> bytes) { return decode_image_data(bytes, "in.gif"); };
    ASSERT_TRUE(read(whole).ok()) << read(whole).error;
    EXPECT_EQ(read(whole).image.mode, PixelMode::palette);
    EXPECT_EQ(read(whole).image.size, ImageSize(30, 20));
    EXPECT_TRUE(read(std::span(whole).first(whole.size() - 1)).ok());  // the trailer lost
    for (std::size_t size : {std::size_t{12}, std::size_t{30}, whole.size() / 2, whole.size() - 2}) {
        EXPECT_FALSE(read(std::span(whole).first(size)).ok()) << size;
    }
    std::vector<std::uint8_t> no_image(whole.begin(), whole.begin() + 25);
    no_image.push_back(0x3B);
    EXPECT_FALSE(read(no_image).ok());
}

TEST_F(ImageIo, DecodesByContentNotByName) {
    const QImage image = pattern_image(5, 4, QImage::Format_ARGB32);
    const auto decoded = decode_image(save(image, "really_a_png.jpg", "PNG"));
    ASSERT_TRUE(decoded.ok()) << decoded.error;
    EXPECT_EQ(decoded.image.pixels, to_rgba(image));
    EXPECT_EQ(decoded.image.size, ImageSize(5, 4));
}

TEST_F(ImageIo, RefusesWhatCannotBeDecoded) {
    const auto png = encode_image(to_rgba(pattern_image(40, 40, QImage::Format_ARGB32)), "PNG").bytes;
    const std::vector<std::pair<std::string, std::vector<std::uint8_t>>> files{
        {"empty.png", {}},
        {"text.png", {'h', 'e', 'l', 'l', 'o', '\n'}},
        {"truncated.png", std::vector<std::uint8_t>(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(png.size() / 2))},
        // A valid header claiming 50000 x 50000 pixels: beyond the engine's limit.
        {"huge.png", quorvel::testing::png_file({50000, 50000, 8, 6, 0, std::vector<std::uint8_t>(10, 0)})},
    };
    for (const auto& [name, bytes] : files) {
        const auto decoded = decode_image(save_bytes(bytes, name));
        EXPECT_FALSE(decoded.ok()) << name;
        EXPECT_NE(decoded.error.find(name), std::string::npos) << decoded.error;
    }
    EXPECT_FALSE(decode_image(folder / "missing.png").ok());
}

// Every format Qt can write here, cut short at several places, and cut short
// with the format's own end marker put back after the cut: none may come back
// as an image, since its missing part would be filler or uninitialised
// memory. The plug-in formats are tried when the plug-ins are installed.
TEST_F(ImageIo, EveryFormatCutShortIsRefused) {
    const QImage rgb = pattern_image(64, 64, QImage::Format_RGB888);
    const QImage rgba = pattern_image(64, 64, QImage::Format_ARGB32);
    const QByteArray png_end("\0\0\0\0IEND\xAE\x42\x60\x82", 12);
    const struct {
        const char* format;
        QImage image;
        QByteArray end_marker;
    } formats[] = {
        {"BMP", rgb, {}},  {"BMP", rgba, {}}, {"BMP", palette_image(64, 64, false), {}},
        {"ICO", rgba, {}}, {"CUR", rgba, {}}, {"PNG", rgba, png_end},
        // Large enough that a third of the file lies well inside the scan.
        {"JPEG", pattern_image(300, 300, QImage::Format_RGB888), "\xFF\xD9"},
        {"JPEG", pattern_image(300, 300, QImage::Format_Grayscale8), "\xFF\xD9"},
        {"GIF", palette_image(64, 64, false), ";"},
        {"PPM", rgb, {}},  {"TGA", rgba, {}}, {"TIFF", rgba, {}}, {"WEBP", rgba, {}}, {"XPM", rgb, {}},
        {"WBMP", rgb, {}},
    };
    for (const auto& [format, image, end_marker] : formats) {
        QByteArray encoded;
        QBuffer buffer(&encoded);
        buffer.open(QIODevice::WriteOnly);
        if (!QImageWriter(&buffer, format).write(image)) {
            EXPECT_NE(std::string_view(format), "BMP") << "the built-in formats are always there";
            continue;
        }
        ASSERT_TRUE(decode_image_data(encoded, format).ok()) << format;
        for (const double kept : {0.33, 0.9}) {
            for (const QByteArray& tail : {QByteArray(), end_marker}) {
                const auto cut = encoded.left(static_cast<qsizetype>(encoded.size() * kept)) + tail;
                const auto decoded = decode_image_data(cut, format);
                EXPECT_FALSE(decoded.ok()) << format << " cut to " << cut.size() - tail.size() << " of "
                                           << encoded.size() << " bytes" << (tail.isEmpty() ? "" : ", end marker put back");
            }
        }
    }
}

// The limit is the engine's, in pixels: a large photograph is no damage, and
// what lies beyond the limit is refused from its header alone, saying why.
TEST_F(ImageIo, ImagesUpToThePixelLimitAreReadAndLargerOnesRefusedFromTheirHeader) {
    QImage photo(6000, 6000, QImage::Format_RGB32);  // 36 megapixels
    photo.fill(QColor(40, 90, 160));
    auto header_only = [](std::uint32_t width, std::uint32_t height) {
        return quorvel::testing::png_file({width, height, 8, 6, 0, std::vector<std::uint8_t>(10, 0)});
    };
    std::vector<std::uint8_t> huge_gif = quorvel::testing::gif_file(2, 2, {0, 1, 1, 0});
    std::fill(huge_gif.begin() + 6, huge_gif.begin() + 10, 0xFF);  // a 65535 x 65535 screen

    // Written through the project's own zlib stream: Qt's encoder takes
    // several times as long over 36 megapixels.
    constexpr std::size_t row_bytes = 1 + 6000 * 3;  // no filter, then RGB
    std::vector<std::uint8_t> rows(row_bytes * 6000);
    for (std::size_t at = 0; at < rows.size(); ++at) {
        const std::size_t column = at % row_bytes;
        rows[at] = column == 0 ? 0 : std::array<std::uint8_t, 3>{40, 90, 160}[(column - 1) % 3];
    }
    const auto png = quorvel::testing::png_file({6000, 6000, 8, 2, 0, std::move(rows)});
    const struct {
        const char* name;
        std::filesystem::path file;
        std::string error;  // empty: read
    } cases[] = {
        {"a 36-megapixel PNG", save_bytes(png, "photo.png"), ""},
        {"a 36-megapixel JPEG", save(photo, "photo.jpg", "JPEG"), ""},
        {"a PNG announcing 100000 x 100000", save_bytes(header_only(100000, 100000), "bomb.png"),
         "the image is too large: 100000 x 100000 pixels (at most 268435456)"},
        {"a GIF whose screen is 65535 x 65535", save_bytes(huge_gif, "bomb.gif"),
         "the image is too large: 65535 x 65535 pixels (at most 268435456)"},
    };
    for (const auto& c : cases) {
        const auto started = std::chrono::steady_clock::now();
        const auto decoded = decode_image(c.file);
        if (c.error.empty()) {
            ASSERT_TRUE(decoded.ok()) << c.name << ": " << decoded.error;
            EXPECT_EQ(decoded.image.size, ImageSize(6000, 6000)) << c.name;
            const Rgba pixel = decoded.image.pixels.pixel(5999, 5999);
            EXPECT_NEAR(pixel.r, 40, 2) << c.name;
            EXPECT_NEAR(pixel.b, 160, 2) << c.name;
        } else {
            EXPECT_EQ(decoded.error, "cannot read the image " + path_text(c.file) + ": " + c.error) << c.name;
            EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(500)) << c.name;
        }
    }
}

// A header that claims far more rows than the file holds: the decoder
// would allocate them all and fill what it cannot read with nothing.
TEST_F(ImageIo, BmpClaimingMoreRowsThanItHoldsIsRefused) {
    constexpr int width = 16, held_rows = 256, claimed_rows = 50000;
    std::vector<std::uint8_t> bmp{'B', 'M'};
    const auto row_bytes = static_cast<std::uint32_t>(width * 3);
    put_u32(bmp, 54 + row_bytes * held_rows);
    put_u32(bmp, 0);
    put_u32(bmp, 54);
    put_u32(bmp, 40);
    put_u32(bmp, width);
    put_i32(bmp, -claimed_rows);  // top-down
    put_u16(bmp, 1);
    put_u16(bmp, 24);
    for (int field = 0; field < 6; ++field) put_u32(bmp, 0);
    bmp.resize(bmp.size() + row_bytes * held_rows, 0x7F);
    const auto decoded = decode_image(save_bytes(bmp, "tall.bmp"));
    EXPECT_FALSE(decoded.ok());
    EXPECT_NE(decoded.error.find("the file ends before the image does"), std::string::npos) << decoded.error;
}

// Every refusal names the file, in the same words for an image and for an
// icon a folder is given, and says of what kind it is.
TEST_F(ImageIo, RefusalsNameTheFileAndTheirKind) {
    std::filesystem::create_directory(folder / "a folder.ico");
    const auto cursor = save_bytes(encode_cur(RgbaImage(4, 4, {1, 2, 3, 255}), 0, 0).bytes, "arrow.ico");
    const auto text = save_bytes({'h', 'i'}, "text.ico");
    const struct {
        const char* name;
        ImageResult read;
        std::filesystem::path path;
        const char* why;
        FailureKind kind;
    } cases[] = {
        {"a missing image", decode_image(folder / "missing.ico"), folder / "missing.ico", "File not found",
         FailureKind::not_found},
        {"a missing icon", decode_icon_file(folder / "missing.ico"), folder / "missing.ico", "File not found",
         FailureKind::not_found},
        {"a folder as an icon", decode_icon_file(folder / "a folder.ico"), folder / "a folder.ico",
         "it is a folder, not a file", FailureKind::unsupported},
        {"a cursor as an icon", decode_icon_file(cursor), cursor, "it is a cursor file, not an icon",
         FailureKind::unsupported},
        {"text as an image", decode_image(text), text, UNSUPPORTED_IMAGE_FORMAT, FailureKind::unsupported},
    };
    for (const auto& c : cases) {
        ASSERT_FALSE(c.read.ok()) << c.name;
        EXPECT_EQ(c.read.error, "cannot read the image " + path_text(c.path) + ": " + c.why) << c.name;
        EXPECT_EQ(c.read.kind, c.kind) << c.name;
    }
}

TEST_F(ImageIo, WhatIsNotARegularFileIsRefusedWithItsReason) {
    std::filesystem::create_directory(folder / "a folder.png");
    const auto as_folder = decode_image(folder / "a folder.png");
    EXPECT_EQ(as_folder.error, "cannot read the image " + path_text(folder / "a folder.png") + ": it is a folder, not a file");
    const auto missing = decode_image(folder / "missing.png");
    EXPECT_EQ(missing.error, "cannot read the image " + path_text(folder / "missing.png") + ": File not found");
    const auto empty = decode_image(save_bytes({}, "empty.png"));
    EXPECT_NE(empty.error.find("the file is empty"), std::string::npos) << empty.error;
}

TEST_F(ImageIo, LargeJpegIsDecodedAtReducedScaleButKeepsItsOwnSize) {
    const auto path = save(pattern_image(1200, 800, QImage::Format_RGB32), "large.jpg", "JPEG");
    const auto reduced = decode_image(path, 32);
    ASSERT_TRUE(reduced.ok()) << reduced.error;
    EXPECT_EQ(reduced.image.size, ImageSize(1200, 800));
    // 1/4 keeps both sides at least 4 x 32; 1/8 would not.
    EXPECT_EQ(reduced.image.pixels.width(), 300);
    EXPECT_EQ(reduced.image.pixels.height(), 200);
    EXPECT_EQ(decode_image(path).image.pixels.width(), 1200);
}

TEST_F(ImageIo, EncodesPngAndBmpThatDecodeToTheSamePixels) {
    const RgbaImage pixels = to_rgba(pattern_image(9, 7, QImage::Format_ARGB32));
    EXPECT_EQ(to_rgba(to_qimage(pixels)), pixels);
    const auto png = encode_image(pixels, "PNG");
    ASSERT_TRUE(png.ok());
    EXPECT_EQ(decode_image(save_bytes(png.bytes, "out.png")).image.pixels, pixels);

    RgbaImage opaque(9, 7, {10, 20, 30, 255});
    opaque.set_pixel(3, 2, {200, 100, 0, 255});
    const auto bmp = encode_image(opaque, "BMP");
    ASSERT_TRUE(bmp.ok());
    EXPECT_EQ(bmp.bytes[0], 'B');
    EXPECT_EQ(decode_image(save_bytes(bmp.bytes, "out.bmp")).image.pixels, opaque);
}

TEST_F(ImageIo, OwnPngReaderAgreesWithQtOnQtsFiles) {
    // Qt's encoder (zlib with dynamic Huffman codes, every row filter) is the
    // reference for the Qt-free reader that cursor files with PNG images use.
    for (QImage::Format format : {QImage::Format_ARGB32, QImage::Format_RGB32, QImage::Format_Grayscale8,
                                  QImage::Format_Grayscale16, QImage::Format_RGBA64, QImage::Format_Indexed8,
                                  QImage::Format_Mono}) {
        const QImage image = format == QImage::Format_Indexed8 || format == QImage::Format_Mono
                                 ? palette_image(61, 43, true).convertToFormat(format)
                                 : pattern_image(61, 43, format);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(image.save(&buffer, "PNG"));
        const std::vector<std::uint8_t> file(bytes.begin(), bytes.end());
        const auto ours = decode_png(file, {1024, 1 << 20});
        ASSERT_TRUE(ours.ok()) << format << ": " << ours.failure().text;
        EXPECT_EQ(ours->image, to_rgba(QImage::fromData(bytes))) << format;
    }
}
