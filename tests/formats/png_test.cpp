#include "formats/png.h"
#include "tests/formats/byte_helpers.h"
#include "tests/formats/png_builder.h"

#include <gtest/gtest.h>

using namespace quorvel;
using quorvel::testing::gradient_image;
using quorvel::testing::png_file;
using quorvel::testing::PngParts;
using Bytes = std::vector<std::uint8_t>;

namespace {

constexpr std::int64_t NO_LIMIT = 1 << 30;

RgbaImage image_of(int width, int height, const std::vector<Rgba>& pixels) {
    RgbaImage image(width, height);
    for (int i = 0; i < width * height; ++i) image.set_pixel(i % width, i / width, pixels[static_cast<std::size_t>(i)]);
    return image;
}

Rgba grey(std::uint8_t v) { return {v, v, v, 255}; }

}  // namespace

TEST(Png, WrittenImagesReadBackExactly) {
    for (const RgbaImage& image : {gradient_image(256, 256), gradient_image(1, 1), gradient_image(37, 5),
                                   RgbaImage(64, 64, {1, 2, 3, 0})}) {
        const Bytes file = encode_png(image);
        const auto back = decode_png(file, {1024, NO_LIMIT});
        ASSERT_TRUE(back.ok()) << back.failure().text;
        EXPECT_EQ(back->image, image);
    }
    EXPECT_LT(encode_png(RgbaImage(256, 256, {9, 9, 9, 255})).size(), 4000u);
}

TEST(Png, ReadsEveryColourTypeFilterAndInterlacing) {
    struct Case {
        const char* name;
        PngParts parts;
        RgbaImage expected;
    };
    const Rgba red{255, 0, 0, 255}, clear_green{0, 255, 0, 0}, blue{0, 0, 255, 255};
    const std::vector<Case> cases{
        {"grey, 1 bit", {3, 1, 1, 0, 0, {0, 0b10100000}}, image_of(3, 1, {grey(255), grey(0), grey(255)})},
        {"grey, 4 bits", {2, 1, 4, 0, 0, {0, 0xF5}}, image_of(2, 1, {grey(255), grey(85)})},
        {"palette, 2 bits, with transparency",
         {3, 1, 2, 3, 0, {0, 0b00011000}, {{"PLTE", {255, 0, 0, 0, 255, 0, 0, 0, 255}}, {"tRNS", {255, 0}}}},
         image_of(3, 1, {red, clear_green, blue})},
        {"RGB, 16 bits, one colour transparent",
         {2, 1, 16, 2, 0, {0, 0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0, 1, 0, 2, 0, 3}, {{"tRNS", {0, 1, 0, 2, 0, 3}}}},
         image_of(2, 1, {{0x12, 0x56, 0x9A, 255}, {0, 0, 0, 0}})},
        {"grey with alpha", {1, 1, 8, 4, 0, {0, 100, 50}}, image_of(1, 1, {{100, 100, 100, 50}})},
        {"every row filter",
         // Sub, Paeth, Average and Up rows worked out by hand.
         {3, 4, 8, 0, 0, {1, 10, 10, 10, 4, 5, 5, 10, 3, 13, 8, 15, 2, 1, 1, 1}},
         image_of(3, 4,
                  {grey(10), grey(20), grey(30), grey(15), grey(25), grey(40), grey(20), grey(30), grey(50), grey(21),
                   grey(31), grey(51)})},
        {"Adam7 interlaced",
         // Passes 1, 4, 5, 6 and 7 of a 3x3 image; the others are empty.
         {3, 3, 8, 0, 1, {0, 1, 0, 3, 0, 21, 23, 0, 2, 0, 22, 0, 11, 12, 13}},
         image_of(3, 3, {grey(1), grey(2), grey(3), grey(11), grey(12), grey(13), grey(21), grey(22), grey(23)})},
        {"unknown ancillary chunk skipped",
         {1, 1, 8, 6, 0, {0, 1, 2, 3, 4}, {{"tEXt", {'a', 0, 'b'}}}},
         image_of(1, 1, {{1, 2, 3, 4}})},
    };
    for (const Case& c : cases) {
        const auto decoded = decode_png(png_file(c.parts), {1024, NO_LIMIT});
        ASSERT_TRUE(decoded.ok()) << c.name << ": " << decoded.failure().text;
        EXPECT_EQ(decoded->image, c.expected) << c.name;
    }
}

TEST(Png, RefusesDamagedImagesAndSizesBeyondTheLimits) {
    const PngParts good{2, 2, 8, 6, 0, Bytes(18, 0)};
    auto with = [&](auto change) {
        PngParts parts = good;
        change(parts);
        return png_file(parts);
    };
    Bytes bad_crc = png_file(good);
    bad_crc[30] ^= 1;  // in the header's CRC
    const Bytes whole = png_file(good);
    using enum quorvel::FailureKind;
    const quorvel::testing::Refusal cases[] = {
        {"no signature", Bytes(whole.begin() + 1, whole.end()), unsupported},
        {"cut short", Bytes(whole.begin(), whole.end() - 20), cut_short},
        {"checksum", bad_crc, damaged},
        {"too few pixel bytes", with([](PngParts& s) { s.raw.resize(10); }), cut_short},
        {"unknown filter", with([](PngParts& s) { s.raw[9] = 5; }), damaged},
        {"RGB of 4 bits", with([](PngParts& s) { s.colour = 2, s.depth = 4; }), damaged},
        {"unknown colour type", with([](PngParts& s) { s.colour = 5; }), damaged},
        {"unknown interlacing", with([](PngParts& s) { s.interlace = 2; }), damaged},
        {"zero width", with([](PngParts& s) { s.width = 0; }), damaged},
        {"palette missing", with([](PngParts& s) { s.colour = 3, s.raw = Bytes(6, 0); }), damaged},
        {"unknown critical chunk", with([](PngParts& s) { s.extra = {{"ABCD", {}}}; }), damaged},
        {"50000 x 50000", with([](PngParts& s) { s.width = s.height = 50000; }), too_large},
    };
    for (const auto& c : cases) {
        const auto decoded = decode_png(c.file, {1024, NO_LIMIT});
        ASSERT_FALSE(decoded.ok()) << c.name;
        EXPECT_FALSE(decoded.failure().text.empty()) << c.name;
        EXPECT_EQ(decoded.failure().kind, c.kind) << c.name << ": " << decoded.failure().text;
    }
    // Bytes past the last row hold no pixel: ignored, as libpng ignores them.
    EXPECT_TRUE(decode_png(with([](PngParts& s) { s.raw.resize(19); }), {1024, NO_LIMIT}).ok());
    EXPECT_EQ(decode_png(png_file(good), {1, NO_LIMIT}).failure().kind, too_large);
    EXPECT_EQ(decode_png(png_file(good), {1024, 3}).failure().kind, too_large);
    // A caller's own words for its limit.
    const auto refusal = [](std::uint64_t width, std::uint64_t height) {
        return std::to_string(width) + " by " + std::to_string(height) + " is too much";
    };
    EXPECT_EQ(decode_png(png_file(good), {1024, 3, refusal}).failure().text, "2 by 2 is too much");
    EXPECT_EQ(decode_png(png_file(good), {1024, 3}).failure().text, "a PNG image of 2x2 pixels is larger than allowed");
    EXPECT_TRUE(decode_png(png_file(good), {2, 4}).ok());
}

TEST(Png, EveryCutBeforeTheEndMarkerIsRefused) {
    for (const bool interlaced : {false, true}) {
        const Bytes whole = png_file({3, 3, 8, 0, static_cast<std::uint8_t>(interlaced ? 1 : 0),
                                      interlaced ? Bytes{0, 1, 0, 3, 0, 21, 23, 0, 2, 0, 22, 0, 11, 12, 13}
                                                 : Bytes{0, 1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9}});
        ASSERT_TRUE(decode_png(whole, {1024, NO_LIMIT}).ok());
        // Up to the end marker's checksum, which libspng does not read:
        // by then every pixel has arrived.
        // Past the signature, the reason says the file stops short, wherever
        // the cut falls: in a chunk's length, its data or its checksum.
        for (std::size_t length = 0; length < whole.size() - 4; ++length) {
            const auto cut = decode_png(std::span(whole).first(length), {1024, NO_LIMIT});
            EXPECT_FALSE(cut.ok()) << length << (interlaced ? " interlaced" : "");
            if (length >= 8) {
                EXPECT_EQ(cut.failure().text, "the PNG image ends before its pixels do") << length;
                EXPECT_EQ(cut.failure().kind, quorvel::FailureKind::cut_short) << length;
            }
        }
    }
}

// A large image is averaged in blocks while it is read, alpha-weighted, so
// that what reaches the resampler is still four times the size asked for.
namespace {

// Rows as the file stores them, RGBA at 8 bits, interlaced by Adam7 when
// asked: each pass a small image of its own, every scanline unfiltered.
Bytes rgba_png(const RgbaImage& image, bool interlaced) {
    static constexpr int X0[] = {0, 4, 0, 2, 0, 1, 0}, Y0[] = {0, 0, 4, 0, 2, 0, 1};
    static constexpr int DX[] = {8, 8, 4, 4, 2, 2, 1}, DY[] = {8, 8, 8, 4, 4, 2, 2};
    Bytes raw;
    for (int pass = 0; pass < (interlaced ? 7 : 1); ++pass) {
        const int x0 = interlaced ? X0[pass] : 0, y0 = interlaced ? Y0[pass] : 0;
        const int dx = interlaced ? DX[pass] : 1, dy = interlaced ? DY[pass] : 1;
        if (x0 >= image.width()) continue;  // an empty pass has no scanlines
        for (int y = y0; y < image.height(); y += dy) {
            raw.push_back(0);
            for (int x = x0; x < image.width(); x += dx) {
                const Rgba p = image.pixel(x, y);
                raw.insert(raw.end(), {p.r, p.g, p.b, p.a});
            }
        }
    }
    return png_file({static_cast<std::uint32_t>(image.width()), static_cast<std::uint32_t>(image.height()), 8, 6,
                     static_cast<std::uint8_t>(interlaced ? 1 : 0), raw});
}

}  // namespace

// An interlaced image's passes are summed into the same blocks as plain rows;
// a strip far longer than wide is shrunk along its length alone.
TEST(Png, ReducedReadingAveragesWholeBlocksAndKeepsTheStoredSize) {
    const auto pattern = [](int width, int height) {
        RgbaImage source(width, height);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const bool clear = (x + y) % 3 == 0;
                source.set_pixel(x, y, {static_cast<std::uint8_t>(x * 3), static_cast<std::uint8_t>(y * 5),
                                        static_cast<std::uint8_t>(clear ? 255 : 40), static_cast<std::uint8_t>(clear ? 0 : 200)});
            }
        }
        return source;
    };
    const struct {
        int width, height;
        bool interlaced;
        int target, factor_x, factor_y;
    } cases[] = {
        {65, 41, false, 0, 1, 1},  {65, 41, false, 10, 1, 1}, {65, 41, false, 5, 2, 2}, {65, 41, false, 3, 3, 3},
        {65, 41, true, 0, 1, 1},   {65, 41, true, 3, 3, 3},
        {400, 3, false, 1, 25, 1}, {400, 3, true, 1, 25, 1},  {3, 400, true, 1, 1, 25},  // 3 rows under 4 x 1: 400 / 16
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + (c.interlaced ? " interlaced" : "") +
                     " for " + std::to_string(c.target));
        const RgbaImage source = pattern(c.width, c.height);
        const auto decoded = decode_png(c.interlaced ? rgba_png(source, true) : encode_png(source), {1024, NO_LIMIT}, c.target);
        ASSERT_TRUE(decoded.ok()) << decoded.failure().text;
        EXPECT_EQ(decoded->width, c.width);
        EXPECT_EQ(decoded->height, c.height);
        EXPECT_EQ(decoded->mode, quorvel::PixelMode::rgba);
        const int width = (c.width + c.factor_x - 1) / c.factor_x, height = (c.height + c.factor_y - 1) / c.factor_y;
        ASSERT_EQ(decoded->image.width(), width);
        ASSERT_EQ(decoded->image.height(), height);
        if (c.factor_x == 1 && c.factor_y == 1) {
            EXPECT_EQ(decoded->image, source);
            continue;
        }
        for (int by = 0; by < height; ++by) {
            for (int bx = 0; bx < width; ++bx) {
                std::uint64_t sums[4]{}, pixels = 0;
                for (int y = by * c.factor_y; y < std::min(c.height, (by + 1) * c.factor_y); ++y) {
                    for (int x = bx * c.factor_x; x < std::min(c.width, (bx + 1) * c.factor_x); ++x, ++pixels) {
                        const Rgba p = source.pixel(x, y);
                        sums[0] += std::uint64_t{p.r} * p.a;
                        sums[1] += std::uint64_t{p.g} * p.a;
                        sums[2] += std::uint64_t{p.b} * p.a;
                        sums[3] += p.a;
                    }
                }
                const auto colour = [&](int channel) {
                    return static_cast<std::uint8_t>(sums[3] ? (sums[channel] + sums[3] / 2) / sums[3] : 0);
                };
                const Rgba expected{colour(0), colour(1), colour(2), static_cast<std::uint8_t>((sums[3] + pixels / 2) / pixels)};
                ASSERT_EQ(decoded->image.pixel(bx, by), expected) << bx << ", " << by;
            }
        }
    }
}
