#include "formats/image_limits.h"
#include "formats/jpeg_decoder.h"
#include "tests/formats/jpeg_builder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

using namespace quorvel;
using quorvel::testing::jpeg_file;
using quorvel::testing::jpeg_sample;
using quorvel::testing::jpeg_scan_starts;
using quorvel::testing::JpegParts;
using Bytes = std::vector<std::uint8_t>;

namespace {

const Bytes END_OF_IMAGE{0xFF, 0xD9};

// The colour the fixture's samples stand for at (x, y).
Rgba expected_colour(const JpegParts& parts, int x, int y) {
    auto s = [&](int c) { return jpeg_sample(x, y, c); };
    if (parts.components == 1) return {s(0), s(0), s(0), 255};
    if (parts.components == 3) return {s(0), s(1), s(2), 255};
    auto inked = [&](int c) { return static_cast<std::uint8_t>(s(3) * s(c) / 255); };
    return {inked(0), inked(1), inked(2), 255};
}

// The largest difference of any channel from the fixture's colours.
int largest_error(const JpegParts& parts, const RgbaImage& image) {
    int worst = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const Rgba got = image.pixel(x, y), want = expected_colour(parts, x, y);
            worst = std::max({worst, std::abs(got.r - want.r), std::abs(got.g - want.g), std::abs(got.b - want.b),
                              std::abs(got.a - want.a)});
        }
    }
    return worst;
}

Bytes cut(const Bytes& file, std::size_t size, const Bytes& appended = {}) {
    Bytes out(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(size));
    out.insert(out.end(), appended.begin(), appended.end());
    return out;
}

// A thumbnail inside an APP1 segment carries end-of-image markers of its own.
const std::pair<int, Bytes> THUMBNAIL{JPEG_APP0 + 1, {'E', 'x', 'i', 'f', 0, 0, 0xFF, 0xD8, 0x01, 0xFF, 0xD9}};

}  // namespace

TEST(JpegDecoder, DecodesEveryKindOfStreamToItsColours) {
    const struct {
        const char* name;
        JpegParts parts;
        bool grey;
    } cases[] = {
        {"colour", {}, false},
        {"grey", {.components = 1}, true},
        {"Adobe CMYK", {.components = 4}, false},
        {"progressive", {.progressive = true}, false},
        {"restart markers", {.restart_rows = 1}, false},
        {"thumbnail segment", {.segments = {THUMBNAIL}}, false},
        // Warnings about details that do not touch the pixels are no damage.
        {"a later JFIF revision", {.jfif_major = 2}, false},
    };
    for (const auto& c : cases) {
        const auto decoded = decode_jpeg(jpeg_file(c.parts));
        ASSERT_TRUE(decoded.ok()) << c.name << ": " << decoded.failure().text;
        EXPECT_EQ(decoded->width, c.parts.width) << c.name;
        EXPECT_EQ(decoded->height, c.parts.height) << c.name;
        EXPECT_EQ(decoded->grey, c.grey) << c.name;
        ASSERT_EQ(decoded->pixels.width(), c.parts.width) << c.name;
        EXPECT_LE(largest_error(c.parts, decoded->pixels), 12) << c.name;
    }
}

// Libjpeg decodes every one of these with a warning and grey where the data
// is missing or wrong; none may come back as an image.
TEST(JpegDecoder, AStreamCutShortOrDamagedIsRefused) {
    const Bytes baseline = jpeg_file({.width = 96, .height = 96, .segments = {THUMBNAIL}});
    const Bytes progressive = jpeg_file({.width = 96, .height = 96, .progressive = true});
    const Bytes restarts = jpeg_file({.width = 96, .height = 96, .restart_rows = 1});
    const std::size_t scan = jpeg_scan_starts(baseline).front();
    const std::size_t scan_third = scan + (baseline.size() - scan) / 3;
    const std::vector<std::size_t> scans = jpeg_scan_starts(progressive);
    ASSERT_GT(scans.size(), 2u);
    Bytes damaged = baseline;  // all one bits: no valid Huffman code
    for (std::size_t at = scan_third; at < scan_third + 40; at += 2) damaged[at] = 0xFF, damaged[at + 1] = 0x00;

    const struct {
        const char* name;
        Bytes file;
        const char* error;  // nullptr: libjpeg's own text
    } cases[] = {
        {"cut inside the thumbnail segment", cut(baseline, 30), JPEG_CUT_SHORT},
        {"cut before the scan", cut(baseline, scan), JPEG_CUT_SHORT},
        {"cut at a third of the scan", cut(baseline, scan_third), JPEG_CUT_SHORT},
        {"cut at a third of the scan, end marker appended", cut(baseline, scan_third, END_OF_IMAGE), JPEG_CUT_SHORT},
        {"only the end marker missing", cut(baseline, baseline.size() - 2), JPEG_CUT_SHORT},
        {"restart intervals cut, end marker appended", cut(restarts, restarts.size() / 2, END_OF_IMAGE), JPEG_CUT_SHORT},
        {"progressive, cut inside a scan", cut(progressive, progressive.size() / 2), JPEG_CUT_SHORT},
        {"progressive, cut between scans, end marker appended", cut(progressive, scans[scans.size() / 2], END_OF_IMAGE),
         JPEG_CUT_SHORT},
        {"progressive, last scan missing", cut(progressive, scans.back(), END_OF_IMAGE), JPEG_CUT_SHORT},
        {"bad Huffman codes", damaged, nullptr},
        {"no JPEG at all", {0x89, 'P', 'N', 'G'}, nullptr},
    };
    for (const auto& c : cases) {
        const auto decoded = decode_jpeg(c.file);
        ASSERT_FALSE(decoded.ok()) << c.name;
        if (c.error) {
            EXPECT_EQ(decoded.failure().text, c.error) << c.name;
            EXPECT_EQ(decoded.failure().kind, FailureKind::cut_short) << c.name;
        }
    }
    EXPECT_TRUE(decode_jpeg(baseline).ok());
    Bytes padded = baseline;
    padded.insert(padded.end(), {0, 0, 0});
    EXPECT_TRUE(decode_jpeg(padded).ok()) << "what follows the end marker is not the image's";
}

TEST(JpegDecoder, ALargeImageIsDecodedAtTheLargestReductionThatKeepsFourTimesTheTarget) {
    const struct {
        int width, height, target;
        bool progressive;
        int decoded_width, decoded_height;
    } cases[] = {
        {1200, 800, 32, false, 300, 200},   // 1/8 would leave 100 rows, under 4 x 32
        {1200, 800, 32, true, 300, 200},
        {1200, 800, 0, false, 1200, 800},   // no target: whole
        {1200, 800, 300, false, 1200, 800}, // too small to reduce at all
        {1030, 1030, 32, false, 129, 129},  // libjpeg rounds a reduced side up
        // A strip too thin for the scaled transform is averaged along its
        // length: 65000 / (4 x 128) = 126 pixels a block.
        {65000, 8, 32, false, 516, 8},
        {8, 65000, 32, true, 8, 516},
    };
    for (const auto& c : cases) {
        const JpegParts parts{.width = c.width, .height = c.height, .progressive = c.progressive};
        const auto decoded = decode_jpeg(jpeg_file(parts), c.target);
        ASSERT_TRUE(decoded.ok()) << c.width << " for " << c.target << ": " << decoded.failure().text;
        EXPECT_EQ(decoded->width, c.width);
        EXPECT_EQ(decoded->pixels.width(), c.decoded_width) << c.width << " for " << c.target;
        EXPECT_EQ(decoded->pixels.height(), c.decoded_height) << c.width << " for " << c.target;
    }
}

// A small file whose frame header announces 20000 x 20000 pixels.
TEST(JpegDecoder, AnImageBeyondTheLimitIsRefusedBeforeItsPixelsAreAllocated) {
    auto announcing = [](bool progressive) {
        Bytes file = jpeg_file({.progressive = progressive});
        for (std::size_t at = 0; at + 8 < file.size(); ++at) {
            if (file[at] == 0xFF && (file[at + 1] == 0xC0 || file[at + 1] == 0xC2)) {
                file[at + 5] = file[at + 7] = 20000 >> 8;
                file[at + 6] = file[at + 8] = 20000 & 0xFF;
                break;
            }
        }
        return file;
    };
    const std::string too_large = image_too_large(20000, 20000);
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(decode_jpeg(announcing(false)).failure().text, too_large);
    EXPECT_EQ(decode_jpeg(announcing(false)).failure().kind, FailureKind::too_large);
    // Reduced to 2500 x 2500 it would fit, but a progressive stream is held
    // whole as coefficients first.
    EXPECT_EQ(decode_jpeg(announcing(true), 32).failure().text, too_large);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
    // A baseline stream is decoded row by row: at 1/8 it fits, and is then
    // found to stop short.
    EXPECT_EQ(decode_jpeg(announcing(false), 32).failure().text, JPEG_CUT_SHORT);
}

// Inside the pixel limit, but libjpeg would hold every coefficient of a
// progressive 16384 x 16384 image first, 128 bytes for each block of 8 x 8:
// refused from its header, however small the picture wanted.
TEST(JpegDecoder, AProgressiveImageWhoseCoefficientsWouldTakeTooMuchIsRefusedFromItsHeader) {
    const auto announcing = [](int components) {
        Bytes file = jpeg_file({.components = components, .progressive = true});
        for (std::size_t at = 0; at + 8 < file.size(); ++at) {
            if (file[at] == 0xFF && file[at + 1] == 0xC2) {
                file[at + 5] = file[at + 7] = 16384 >> 8;
                file[at + 6] = file[at + 8] = 16384 & 0xFF;
                break;
            }
        }
        return file;
    };
    const struct {
        int components;
        std::uint64_t mib;
    } cases[] = {
        {1, 512},        // 2048 x 2048 blocks
        {3, 512 + 256},  // and the colour at half the size both ways, as libjpeg writes it
    };
    for (const auto& c : cases) {
        const auto started = std::chrono::steady_clock::now();
        const auto refused = decode_jpeg(announcing(c.components), 32);
        EXPECT_EQ(refused.failure().text, too_costly_to_decode(c.mib << 20)) << c.components;
        EXPECT_EQ(refused.failure().kind, FailureKind::too_large) << c.components;
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
    }
}
