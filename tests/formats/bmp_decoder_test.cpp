#include "formats/bmp_decoder.h"
#include "formats/box_reduction.h"
#include "formats/byte_io.h"
#include "formats/image_limits.h"
#include "tests/formats/byte_helpers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

using namespace quorvel;
using namespace quorvel::bytes;

namespace {

constexpr std::uint32_t BI_RGB = 0, BI_RLE8 = 1, BI_RLE4 = 2, BI_BITFIELDS = 3, BI_JPEG = 4, BI_PNG = 5,
                        BI_ALPHABITFIELDS = 6;
constexpr std::uint32_t BITMAPCOREHEADER_SIZE = 12, BITMAPINFOHEADER_SIZE = 40, BITMAPV4HEADER_SIZE = 108,
                        BITMAPV5HEADER_SIZE = 124;

constexpr Rgba A{9, 8, 7, 255}, B{200, 30, 40, 255}, C{20, 210, 60, 255}, D{70, 80, 230, 255}, E{1, 2, 3, 255},
               F{250, 240, 230, 255};

// The fields of a BMP file, laid out by bmp_file() as Windows writes them.
struct Bmp {
    std::uint32_t header_size = BITMAPINFOHEADER_SIZE;
    std::int32_t width = 1;
    std::int32_t height = 1;
    std::uint16_t bit_count = 24;
    std::uint32_t compression = BI_RGB;
    std::uint32_t colours_used = 0;
    std::vector<std::uint32_t> masks{};  // right after a 40-byte header, at its offset 40 in a larger one
    std::vector<Rgba> palette{};       // BGR triples after a core header, BGRX quads otherwise
    std::vector<std::uint8_t> pixels = {1, 2, 3, 0};
    std::optional<std::uint32_t> pixels_at{};  // right after the palette unless given
};

std::vector<std::uint8_t> bmp_file(const Bmp& bmp) {
    std::vector<std::uint8_t> dib;
    put_u32(dib, bmp.header_size);
    if (bmp.header_size == BITMAPCOREHEADER_SIZE) {
        put_u16(dib, static_cast<std::uint16_t>(bmp.width));
        put_u16(dib, static_cast<std::uint16_t>(bmp.height));
        put_u16(dib, 1);
        put_u16(dib, bmp.bit_count);
    } else {
        put_i32(dib, bmp.width);
        put_i32(dib, bmp.height);
        put_u16(dib, 1);
        put_u16(dib, bmp.bit_count);
        put_u32(dib, bmp.compression);
        put_u32(dib, 0);  // biSizeImage, which writers often leave 0
        put_i32(dib, 2835);
        put_i32(dib, 2835);
        put_u32(dib, bmp.colours_used);
        put_u32(dib, 0);
        for (const std::uint32_t mask : bmp.masks) put_u32(dib, mask);
        if (bmp.header_size > BITMAPINFOHEADER_SIZE) dib.resize(bmp.header_size);
    }
    for (const Rgba& colour : bmp.palette) {
        put_u8(dib, colour.b);
        put_u8(dib, colour.g);
        put_u8(dib, colour.r);
        if (bmp.header_size != BITMAPCOREHEADER_SIZE) put_u8(dib, 0);
    }
    const auto pixels_at = static_cast<std::uint32_t>(14 + dib.size());
    std::vector<std::uint8_t> file{'B', 'M'};
    put_u32(file, static_cast<std::uint32_t>(pixels_at + bmp.pixels.size()));
    put_u32(file, 0);
    put_u32(file, bmp.pixels_at.value_or(pixels_at));
    put_bytes(file, dib);
    put_bytes(file, bmp.pixels);
    return file;
}

// Stored rows, bottom row first unless the image is top-down, each padded to four bytes.
std::vector<std::uint8_t> rows(const std::vector<std::vector<std::uint8_t>>& stored) {
    std::vector<std::uint8_t> out;
    for (const auto& row : stored) {
        put_bytes(out, row);
        out.resize((out.size() + 3) / 4 * 4);
    }
    return out;
}

std::vector<std::uint8_t> u16_row(std::initializer_list<std::uint16_t> values) {
    std::vector<std::uint8_t> out;
    for (const std::uint16_t value : values) put_u16(out, value);
    return out;
}

// A two-colour run-length image two pixels wide whose pixels are `stream`.
std::vector<std::uint8_t> run_length(std::uint32_t compression, std::int32_t height, std::vector<std::uint8_t> stream) {
    const auto bits = static_cast<std::uint16_t>(compression == BI_RLE4 ? 4 : 8);
    return bmp_file({.width = 2, .height = height, .bit_count = bits, .compression = compression, .colours_used = 2,
                     .palette = {A, B}, .pixels = std::move(stream)});
}

std::vector<Rgba> grey_ramp(int entries) {
    std::vector<Rgba> palette;
    for (int i = 0; i < entries; ++i) {
        palette.push_back({static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i),
                           static_cast<std::uint8_t>(i / 2), 255});
    }
    return palette;
}

std::vector<Rgba> pixels_of(const RgbaImage& image) {
    std::vector<Rgba> out;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) out.push_back(image.pixel(x, y));
    }
    return out;
}

struct Decodable {
    const char* name;
    std::vector<std::uint8_t> file;
    const char* mode;
    int width, height;
    std::vector<Rgba> pixels;  // top row first
};

// Each fixture ends with its last pixel row or its end-of-bitmap code, so
// any shorter prefix of it is missing something.
std::vector<Decodable> decodable_files() {
    const std::vector<Rgba> ramp = grey_ramp(256), sixteen = grey_ramp(16);
    return {
        // The bits past the width are set, to show they are not read.
        {"OneBit",
         bmp_file({.width = 9, .height = 2, .bit_count = 1, .palette = {A, B},
                   .pixels = rows({{0xB2, 0xBF}, {0x4D, 0x7F}})}),
         "1", 9, 2, {A, B, A, A, B, B, A, B, A, B, A, B, B, A, A, B, A, B}},
        // Three colours used; the nibble past the width names a missing one.
        {"FourBitWithAShortPalette",
         bmp_file({.width = 3, .height = 2, .bit_count = 4, .colours_used = 3, .palette = {A, B, C},
                   .pixels = rows({{0x20, 0x1F}, {0x11, 0x2F}})}),
         "P", 3, 2, {B, B, C, C, A, B}},
        {"EightBitWithAFullPalette",
         bmp_file({.width = 2, .height = 2, .bit_count = 8, .palette = ramp, .pixels = rows({{255, 0}, {1, 128}})}),
         "P", 2, 2, {ramp[1], ramp[128], ramp[255], ramp[0]}},
        {"CoreHeaderWithColourTriples",
         bmp_file({.header_size = BITMAPCOREHEADER_SIZE, .width = 3, .bit_count = 4, .palette = sixteen,
                   .pixels = rows({{0xF1, 0x00}})}),
         "P", 3, 1, {sixteen[15], sixteen[1], sixteen[0]}},
        // Five bits widen to eight with rounding: 16 of 31 is 132, 17 is 140.
        {"SixteenBitFiveFiveFive",
         bmp_file({.width = 3, .height = 2, .bit_count = 16,
                   .pixels = rows({u16_row({0x7FFF, 0x0000, 0x4210}), u16_row({0xFC00, 0x0200, 0x0011})})}),
         "RGB", 3, 2,
         {{255, 0, 0, 255}, {0, 132, 0, 255}, {0, 0, 140, 255},
          {255, 255, 255, 255}, {0, 0, 0, 255}, {132, 132, 132, 255}}},
        // 32 of 63 is 130, 1 of 31 is 8.
        {"SixteenBitFiveSixFiveMasks",
         bmp_file({.width = 3, .bit_count = 16, .compression = BI_BITFIELDS, .masks = {0xF800, 0x07E0, 0x001F},
                   .pixels = rows({u16_row({0xF800, 0x0401, 0x07E0})})}),
         "RGB", 3, 1, {{255, 0, 0, 255}, {0, 130, 8, 255}, {0, 255, 0, 255}}},
        // Alpha stays straight: the colour under alpha 0 is kept.
        {"SixteenBitFourFourFourFourAlphaMasks",
         bmp_file({.width = 2, .bit_count = 16, .compression = BI_ALPHABITFIELDS,
                   .masks = {0x0F00, 0x00F0, 0x000F, 0xF000}, .pixels = rows({u16_row({0x8F20, 0x0123})})}),
         "RGBA", 2, 1, {{255, 34, 0, 136}, {17, 34, 51, 0}}},
        {"TwentyFourBit",
         bmp_file({.width = 2, .height = 2, .pixels = rows({{1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}})}),
         "RGB", 2, 2, {{9, 8, 7, 255}, {12, 11, 10, 255}, {3, 2, 1, 255}, {6, 5, 4, 255}}},
        {"TwentyFourBitTopDown",
         bmp_file({.width = 2, .height = -2, .pixels = rows({{1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}})}),
         "RGB", 2, 2, {{3, 2, 1, 255}, {6, 5, 4, 255}, {9, 8, 7, 255}, {12, 11, 10, 255}}},
        // The fourth byte of BI_RGB is padding, not alpha.
        {"ThirtyTwoBitIsOpaque",
         bmp_file({.width = 2, .bit_count = 32, .pixels = rows({{10, 20, 30, 0, 40, 50, 60, 0x80}})}),
         "RGB", 2, 1, {{30, 20, 10, 255}, {60, 50, 40, 255}}},
        // A V5 header's masks count only with BI_BITFIELDS.
        {"ThirtyTwoBitV5IgnoresMasksWithoutBitfields",
         bmp_file({.header_size = BITMAPV5HEADER_SIZE, .width = 1, .bit_count = 32,
                   .masks = {0xFF, 0xFF00, 0xFF0000, 0xFF000000}, .pixels = rows({{10, 20, 30, 0}})}),
         "RGB", 1, 1, {{30, 20, 10, 255}}},
        // Masks in the order R, G, B, A, unlike the stored B, G, R of BI_RGB.
        {"ThirtyTwoBitV5AlphaMask",
         bmp_file({.header_size = BITMAPV5HEADER_SIZE, .width = 2, .bit_count = 32, .compression = BI_BITFIELDS,
                   .masks = {0xFF, 0xFF00, 0xFF0000, 0xFF000000}, .pixels = rows({{10, 20, 30, 0x80, 40, 50, 60, 0}})}),
         "RGBA", 2, 1, {{10, 20, 30, 128}, {40, 50, 60, 0}}},
        {"ThirtyTwoBitV4WithoutAlphaMask",
         bmp_file({.header_size = BITMAPV4HEADER_SIZE, .width = 1, .bit_count = 32, .compression = BI_BITFIELDS,
                   .masks = {0xFF00, 0xFF0000, 0xFF000000, 0}, .pixels = rows({{10, 20, 30, 40}})}),
         "RGB", 1, 1, {{20, 30, 40, 255}}},
        // A header counting fewer colours than the pixels name: those past
        // the palette are black, as the system draws them in every bitmap.
        {"IndexPastThePaletteIsBlack",
         bmp_file({.width = 2, .bit_count = 8, .colours_used = 2, .palette = {A, B}, .pixels = {2, 1, 0, 0}}),
         "P", 2, 1, {{0, 0, 0, 255}, B}},
        {"RunIndexPastThePaletteIsBlack", run_length(BI_RLE8, 1, {1, 5, 1, 1, 0, 1}), "P", 2, 1, {{0, 0, 0, 255}, B}},
        // A run, an absolute run with its padding, end of line, a short line,
        // a delta to the next row and the bitmap ending a row early. Skipped
        // pixels take entry 0 (A), opaque.
        {"RunLengthEight",
         bmp_file({.width = 4, .height = 5, .bit_count = 8, .compression = BI_RLE8, .colours_used = 4,
                   .palette = {A, B, C, D},
                   .pixels = {1, 1, 0, 3, 2, 3, 1, 0, 0, 0, 2, 3, 0, 0, 1, 1, 0, 2, 2, 1, 1, 2, 0, 1}}),
         "P", 4, 5, {A, A, A, A, A, A, A, C, B, A, A, A, D, D, A, A, B, C, D, B}},
        // Nibbles alternate in a run; an absolute run of five takes three bytes and a pad.
        {"RunLengthFour",
         bmp_file({.width = 5, .height = 3, .bit_count = 4, .compression = BI_RLE4, .colours_used = 6,
                   .palette = {A, B, C, D, E, F},
                   .pixels = {0, 5, 0x12, 0x34, 0x50, 0, 0, 0, 3, 0x21, 0, 0, 0, 2, 1, 0, 2, 0x33, 0, 1}}),
         "P", 5, 3, {A, D, D, A, A, C, B, C, A, A, B, C, D, E, F}},
    };
}

TEST(Bmp, EachLayoutDecodesToItsExactPixels) {
    for (const Decodable& file : decodable_files()) {
        SCOPED_TRACE(file.name);
        ASSERT_TRUE(has_bmp_signature(file.file));
        const auto decoded = decode_bmp(file.file);
        ASSERT_TRUE(decoded.ok()) << decoded.failure().text;
        EXPECT_EQ(mode_name(decoded->mode), file.mode);
        EXPECT_EQ(decoded->width, file.width);
        EXPECT_EQ(decoded->height, file.height);
        ASSERT_EQ(decoded->image.width(), file.width);
        ASSERT_EQ(decoded->image.height(), file.height);
        EXPECT_EQ(pixels_of(decoded->image), file.pixels);
    }
}

TEST(Bmp, EveryCutIsRefused) {
    for (const Decodable& file : decodable_files()) {
        for (std::size_t length = 0; length < file.file.size(); ++length) {
            const auto cut = decode_bmp(std::span(file.file).first(length));
            ASSERT_FALSE(cut.ok()) << file.name << ": " << length << " of " << file.file.size();
            // Past its signature, a cut file is said to be cut short, wherever the cut falls.
            const FailureKind kind = length < 2 ? FailureKind::unsupported : FailureKind::cut_short;
            EXPECT_EQ(cut.failure().kind, kind) << file.name << ": " << length << ": " << cut.failure().text;
        }
    }
}

TEST(Bmp, MalformedFilesAreRefusedWithTheirReason) {
    const std::vector<Rgba> two = {A, B};
    std::vector<std::uint8_t> unsigned_file = bmp_file({});
    unsigned_file[0] = 'X';
    const struct {
        const char* name;
        std::vector<std::uint8_t> file;
        const char* reason;
    } refusals[] = {
        {"NoSignature", unsigned_file, "not a BMP"},
        {"OS2HeaderSize", bmp_file({.header_size = 64}), "header size"},
        {"ZeroWidth", bmp_file({.width = 0}), "empty or negative"},
        {"NegativeWidth", bmp_file({.width = -1}), "empty or negative"},
        {"ZeroHeight", bmp_file({.height = 0}), "empty or negative"},
        {"TwoBits", bmp_file({.bit_count = 2}), "not supported"},
        {"EmbeddedJpeg", bmp_file({.bit_count = 0, .compression = BI_JPEG}),
         "JPEG images inside a BMP file are not supported"},
        {"EmbeddedPng", bmp_file({.bit_count = 0, .compression = BI_PNG}),
         "PNG images inside a BMP file are not supported"},
        {"UnknownCompression", bmp_file({.compression = 11}), "compression 11"},
        {"RunLengthEightOfFourBits", bmp_file({.bit_count = 4, .compression = BI_RLE8}), "RLE8"},
        {"RunLengthFourOfEightBits", bmp_file({.bit_count = 8, .compression = BI_RLE4}), "RLE4"},
        {"MasksOnTwentyFourBits", bmp_file({.compression = BI_BITFIELDS, .masks = {0xFF, 0xFF00, 0xFF0000}}), "masks"},
        {"MaskWithAGap", bmp_file({.bit_count = 16, .compression = BI_BITFIELDS, .masks = {0xF00F, 0x00F0, 0x0F00}}),
         "gaps"},
        {"PixelsPastTheEnd", bmp_file({.pixels_at = 1000}), "past the end"},
        {"PixelsInsideThePalette", bmp_file({.bit_count = 1, .palette = two, .pixels_at = 56}), "inside the headers"},
        {"RunLengthTopDown", run_length(BI_RLE8, -1, {0, 1}), "top-down"},
        {"RunPastTheRow", run_length(BI_RLE8, 1, {3, 1, 0, 1}), "past the edge"},
        {"AbsoluteRunPastTheRow", run_length(BI_RLE8, 1, {0, 3, 1, 1, 1, 0, 0, 1}), "past the edge"},
        {"RunPastADelta", run_length(BI_RLE8, 1, {0, 2, 2, 0, 1, 1, 0, 1}), "past the edge"},
        {"RunPastTheLastRow", run_length(BI_RLE4, 1, {0, 0, 1, 0x11, 0, 1}), "past the edge"},
    };
    for (const auto& refused : refusals) {
        SCOPED_TRACE(refused.name);
        const auto decoded = decode_bmp(refused.file);
        ASSERT_FALSE(decoded.ok());
        EXPECT_NE(decoded.failure().text.find(refused.reason), std::string::npos) << decoded.failure().text;
    }
    EXPECT_FALSE(has_bmp_signature(unsigned_file));
}

TEST(Bmp, OversizedImagesAreRefusedFromTheirHeader) {
    // Sixty bytes announcing forty gigabytes of pixels.
    const auto huge = bmp_file({.width = 100000, .height = 100000, .pixels = {1, 2, 3, 4, 5, 6}});
    ASSERT_EQ(huge.size(), 60u);
    const auto refused = decode_bmp(huge);
    EXPECT_EQ(refused.failure().text, image_too_large(100000, 100000));
    EXPECT_EQ(refused.failure().kind, FailureKind::too_large);
    // The most negative height, whose magnitude no int32 holds.
    const auto tallest = bmp_file({.height = std::numeric_limits<std::int32_t>::min()});
    EXPECT_EQ(decode_bmp(tallest).failure().text, image_too_large(1, std::uint64_t{1} << 31));
    // Just inside the limit the header passes and the missing rows are what is refused.
    EXPECT_EQ(decode_bmp(bmp_file({.width = 16385, .height = 16384})).failure().text, image_too_large(16385, 16384));
    const auto at_limit = decode_bmp(bmp_file({.width = 16384, .height = 16384}));
    ASSERT_FALSE(at_limit.ok());
    EXPECT_EQ(at_limit.failure().kind, FailureKind::cut_short) << at_limit.failure().text;
}

}  // namespace

// Asked for a small picture, a large one is averaged in blocks as its rows
// are read, whichever way the file stores them: just what the whole image
// gives when averaged afterwards, top row first.
TEST(Bmp, ReducedReadingAveragesTheRowsInTheirPlace) {
    constexpr int width = 41, height = 26;
    std::vector<std::vector<std::uint8_t>> stored24, stored8;
    for (int y = 0; y < height; ++y) {
        std::vector<std::uint8_t> row24, row8;
        for (int x = 0; x < width; ++x) {
            row24.insert(row24.end(), {static_cast<std::uint8_t>(x * 6), static_cast<std::uint8_t>(y * 9),
                                       static_cast<std::uint8_t>((x * y) % 251)});
            row8.push_back(static_cast<std::uint8_t>((x + 3 * y) % 256));
        }
        stored24.push_back(row24);
        stored8.push_back(row8);
    }
    // Two runs a row, a delta over two rows, and the bitmap ending two rows
    // short: rows reach the reduction from the bottom up, some never given.
    std::vector<std::uint8_t> runs;
    for (int y = 0; y < height - 2; ++y) {
        std::uint8_t first = 20;
        if (y == 10) {  // five pixels on and two rows up, to finish row 12
            runs.insert(runs.end(), {0, 2, 5, 2});
            y += 2;
            first = 15;
        }
        runs.insert(runs.end(), {first, static_cast<std::uint8_t>(y * 7), 21, static_cast<std::uint8_t>(y * 5 + 1), 0, 0});
    }
    runs.insert(runs.end(), {0, 1});
    const std::vector<std::pair<const char*, std::vector<std::uint8_t>>> files{
        {"bottom-up, 24 bits", bmp_file({.width = width, .height = height, .pixels = rows(stored24)})},
        {"top-down, 24 bits", bmp_file({.width = width, .height = -height, .pixels = rows(stored24)})},
        {"bottom-up, 8 bits", bmp_file({.width = width, .height = height, .bit_count = 8, .palette = grey_ramp(256),
                                        .pixels = rows(stored8)})},
        {"run-length, 8 bits", bmp_file({.width = width, .height = height, .bit_count = 8, .compression = BI_RLE8,
                                         .palette = grey_ramp(256), .pixels = runs})},
    };
    for (const auto& [name, file] : files) {
        SCOPED_TRACE(name);
        const auto whole = decode_bmp(file);
        ASSERT_TRUE(whole.ok()) << whole.failure().text;
        BoxReduction afterwards(width, height, {3, 3});
        for (int y = 0; y < height; ++y) afterwards.add_row(whole->image.bytes().data() + static_cast<std::size_t>(y * width) * 4);

        const auto reduced = decode_bmp(file, 2);  // 26 / (4 x 2) = 3
        ASSERT_TRUE(reduced.ok()) << reduced.failure().text;
        EXPECT_EQ(reduced->width, width);
        EXPECT_EQ(reduced->height, height);
        EXPECT_EQ(reduced->image, afterwards.take());
        EXPECT_EQ(decode_bmp(file, 7)->image, whole->image);  // 26 / 28: no reduction
    }
}
