#include "formats/bmp_decoder.h"
#include "formats/byte_io.h"
#include "formats/cur_writer.h"
#include "formats/cursor_reader.h"
#include "formats/icon_container.h"
#include "formats/png.h"
#include "tests/formats/byte_helpers.h"
#include "tests/formats/png_builder.h"

#include <gtest/gtest.h>

using namespace quorvel;
using quorvel::testing::gradient_image;

namespace {

using Bytes = std::vector<std::uint8_t>;

// A bitmap as icons store it, for depths the program never writes itself:
// header, palette, colour rows bottom-up (each given top row first here) and
// the AND mask rows.
Bytes legacy_dib(int width, int height, std::uint16_t bit_count, const std::vector<std::uint32_t>& palette,
                 const std::vector<Bytes>& rows_top_down, const std::vector<std::uint8_t>& mask_rows_top_down) {
    Bytes out;
    bytes::put_u32(out, 40);
    bytes::put_i32(out, width);
    bytes::put_i32(out, height * 2);
    bytes::put_u16(out, 1);
    bytes::put_u16(out, bit_count);
    for (int i = 0; i < 4; ++i) bytes::put_u32(out, 0);
    bytes::put_u32(out, static_cast<std::uint32_t>(palette.size()));
    bytes::put_u32(out, 0);
    for (std::uint32_t bgr : palette) bytes::put_u32(out, bgr);
    for (int y = height - 1; y >= 0; --y) {
        Bytes row = rows_top_down[static_cast<std::size_t>(y)];
        row.resize((row.size() + 3) / 4 * 4, 0);
        bytes::put_bytes(out, row);
    }
    for (int y = height - 1; y >= 0; --y) bytes::put_bytes(out, Bytes{mask_rows_top_down[static_cast<std::size_t>(y)], 0, 0, 0});
    return out;
}

Bytes icon_file(std::uint16_t type, std::vector<icon_container::Entry> entries) {
    return icon_container::encode(type, entries);
}

// An animated cursor in the conventional layout, built chunk by chunk so
// tests can leave parts out or spoil them.
struct AniParts {
    std::uint32_t frames_announced = 2;
    std::uint32_t steps = 2;
    std::uint32_t default_rate = 6;
    std::uint32_t flags = 1;
    std::vector<std::uint32_t> rates;
    std::vector<std::uint32_t> sequence;
    std::vector<Bytes> icons;
    bool with_header = true;
};

void put_chunk(Bytes& out, std::string_view id, const Bytes& data) {
    bytes::put_fourcc(out, id);
    bytes::put_u32(out, static_cast<std::uint32_t>(data.size()));
    bytes::put_bytes(out, data);
    if (data.size() % 2) out.push_back(0);
}

Bytes u32_list(const std::vector<std::uint32_t>& values) {
    Bytes out;
    for (std::uint32_t v : values) bytes::put_u32(out, v);
    return out;
}

Bytes ani_file(const AniParts& parts) {
    Bytes form;
    bytes::put_fourcc(form, "ACON");
    if (parts.with_header) {
        put_chunk(form, "anih", u32_list({36, parts.frames_announced, parts.steps, 0, 0, 0, 0, parts.default_rate,
                                          parts.flags}));
    }
    if (!parts.rates.empty()) put_chunk(form, "rate", u32_list(parts.rates));
    if (!parts.sequence.empty()) put_chunk(form, "seq ", u32_list(parts.sequence));
    Bytes list;
    bytes::put_fourcc(list, "fram");
    for (const Bytes& icon : parts.icons) put_chunk(list, "icon", icon);
    put_chunk(form, "LIST", list);
    Bytes file;
    put_chunk(file, "RIFF", form);
    return file;
}

Bytes cur_of(const RgbaImage& image, std::uint16_t x, std::uint16_t y) { return encode_cur(image, x, y).bytes; }

// A cursor whose one image is the PNG stream `png`, claimed to be 64 pixels.
Bytes cur_with_png(Bytes png) { return icon_file(icon_container::TYPE_CURSOR, {{64, 64, 3, 4, std::move(png)}}); }

// Every depth of reading, named for the test listings.
const std::vector<std::pair<const char*, CursorReadOptions>> EVERY_DEPTH{
    {"every image", {CursorPixels::every}}, {"shown image", {CursorPixels::shown, 48}}, {"no pixel", {CursorPixels::none}}};

}  // namespace

TEST(CursorReader, ReadsBackWhatTheCurWriterWrites) {
    for (const RgbaImage& image :
         {gradient_image(32, 32), gradient_image(48, 20), RgbaImage(32, 32, {9, 8, 7, 0}), gradient_image(256, 256)}) {
        const auto read = read_cursor_file(cur_of(image, 40, 3));
        ASSERT_TRUE(read.ok()) << read.error;
        EXPECT_EQ(read.file.type, CursorFileType::cursor);
        ASSERT_EQ(read.file.frames.size(), 1u);
        EXPECT_EQ(read.file.frames[0].image, image);
        EXPECT_EQ(read.file.frames[0].hot_x, 40);
        EXPECT_EQ(read.file.frames[0].hot_y, 3);
        EXPECT_TRUE(read.file.sequence.empty());
    }
}

TEST(CursorReader, IconsWithSeveralImagesGetTheirCentreAsHotSpot) {
    const auto read = read_cursor_file(icon_file(icon_container::TYPE_ICON,
                                                 {{16, 16, 1, 32, icon_container::encode_dib(gradient_image(16, 16))},
                                                  {32, 24, 1, 32, icon_container::encode_dib(gradient_image(32, 24))}}));
    ASSERT_TRUE(read.ok()) << read.error;
    EXPECT_EQ(read.file.type, CursorFileType::icon);
    ASSERT_EQ(read.file.frames.size(), 2u);
    EXPECT_EQ(read.file.frames[0].image, gradient_image(16, 16));
    EXPECT_EQ(read.file.frames[1].image, gradient_image(32, 24));
    EXPECT_EQ(read.file.frames[1].hot_x, 16);
    EXPECT_EQ(read.file.frames[1].hot_y, 12);
}

TEST(CursorReader, PalettedAndTrueColourBitmapsTakeAlphaFromTheMask) {
    const Rgba red{255, 0, 0, 255}, blue{0, 0, 255, 255}, clear_blue{0, 0, 255, 0};
    struct Case {
        const char* name;
        std::uint16_t bit_count;
        std::vector<std::uint32_t> palette;
        std::vector<Bytes> rows;  // 3 x 2 pixels: red blue red / blue red blue
    };
    const std::vector<Case> cases{
        {"1 bit", 1, {0xFF0000, 0x0000FF}, {{0b01000000}, {0b10100000}}},
        {"4 bits", 4, {0xFF0000, 0x0000FF}, {{0x01, 0x00}, {0x10, 0x10}}},
        {"8 bits", 8, {0xFF0000, 0x0000FF}, {{0, 1, 0}, {1, 0, 1}}},
        {"24 bits", 24, {}, {{0, 0, 255, 255, 0, 0, 0, 0, 255}, {255, 0, 0, 0, 0, 255, 255, 0, 0}}},
        {"16 bits", 16, {}, {{0x00, 0x7C, 0x1F, 0x00, 0x00, 0x7C}, {0x1F, 0x00, 0x00, 0x7C, 0x1F, 0x00}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The mask hides the middle pixel of the top row.
        const Bytes dib = legacy_dib(3, 2, c.bit_count, c.palette, c.rows, {0b01000000, 0});
        const auto read = read_cursor_file(icon_file(icon_container::TYPE_CURSOR, {{3, 2, 1, 1, dib}}));
        ASSERT_TRUE(read.ok()) << read.error;
        const RgbaImage& image = read.file.frames[0].image;
        ASSERT_EQ(image.width(), 3);
        ASSERT_EQ(image.height(), 2);
        EXPECT_EQ(image.pixel(0, 0), red);
        EXPECT_EQ(image.pixel(1, 0), clear_blue);
        EXPECT_EQ(image.pixel(2, 0), red);
        EXPECT_EQ(image.pixel(0, 1), blue);
        EXPECT_EQ(image.pixel(1, 1), red);
        EXPECT_EQ(image.pixel(2, 1), blue);
    }
}

// The same bitmap in a BMP file and in a cursor is the same picture: one
// decoder draws both, widening 5-bit channels to the nearest 8-bit value and
// drawing an index past the palette black. The cursor's mask hides nothing.
TEST(CursorReader, ABitmapDrawsAsTheSameBitmapInABmpFile) {
    const struct {
        const char* name;
        std::uint16_t bit_count;
        std::vector<std::uint32_t> palette;
        Bytes row;  // 4 pixels
    } cases[] = {
        {"4 bits, an index past a palette of 2", 4, {0xFF0000, 0x00FF00}, {0x01, 0x23}},
        {"8 bits, indices past a palette of 3", 8, {0x102030, 0x405060, 0x708090}, {2, 3, 255, 0}},
        // 3, 7, 24 and 28 of 31 are where rounding and repeating the bits differ.
        {"16 bits, each level", 16, {}, {0x03, 0x00, 0xE7, 0x00, 0x18, 0x63, 0x1C, 0x70}},
        {"24 bits", 24, {}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
    };
    for (const auto& c : cases) {
        const Bytes dib = legacy_dib(4, 1, c.bit_count, c.palette, {c.row}, {0});
        const auto cursor = read_cursor(icon_file(icon_container::TYPE_CURSOR, {{4, 1, 0, 0, dib}}));
        ASSERT_TRUE(cursor.ok()) << c.name << ": " << cursor.failure().text;
        // The same header with the height of the colour rows alone, the rows,
        // and no mask, after a BITMAPFILEHEADER.
        Bytes bmp{'B', 'M'};
        const std::size_t pixels_at = 14 + 40 + 4 * c.palette.size(), row_bytes = (c.row.size() + 3) / 4 * 4;
        bytes::put_u32(bmp, static_cast<std::uint32_t>(pixels_at + row_bytes));
        bytes::put_u32(bmp, 0);
        bytes::put_u32(bmp, static_cast<std::uint32_t>(pixels_at));
        Bytes header(dib.begin(), dib.begin() + static_cast<std::ptrdiff_t>(pixels_at - 14 + row_bytes));
        header[8] = 1;
        bytes::put_bytes(bmp, header);
        const auto picture = decode_bmp(bmp);
        ASSERT_TRUE(picture.ok()) << c.name << ": " << picture.failure().text;
        EXPECT_EQ(cursor->frames[0].image, picture->image) << c.name;
    }
}

TEST(CursorReader, AnimatedCursorGivesFramesStepsAndRates) {
    AniParts parts;
    parts.icons = {cur_of(gradient_image(32, 32), 5, 6), cur_of(RgbaImage(32, 32, {1, 2, 3, 255}), 7, 8)};
    const auto plain = read_cursor_file(ani_file(parts));
    ASSERT_TRUE(plain.ok()) << plain.error;
    EXPECT_EQ(plain.file.type, CursorFileType::animated);
    ASSERT_EQ(plain.file.frames.size(), 2u);
    EXPECT_EQ(plain.file.frames[0].image, gradient_image(32, 32));
    EXPECT_EQ(plain.file.frames[1].hot_x, 7);
    EXPECT_EQ(plain.file.frames[1].hot_y, 8);
    EXPECT_EQ(plain.file.sequence, (std::vector<std::uint32_t>{0, 1}));
    EXPECT_EQ(plain.file.rates_jiffies, (std::vector<std::uint32_t>{6, 6}));

    parts.steps = 3;
    parts.sequence = {1, 0, 1};
    parts.rates = {2, 3, 4};
    const auto sequenced = read_cursor_file(ani_file(parts));
    ASSERT_TRUE(sequenced.ok()) << sequenced.error;
    EXPECT_EQ(sequenced.file.sequence, (std::vector<std::uint32_t>{1, 0, 1}));
    EXPECT_EQ(sequenced.file.rates_jiffies, (std::vector<std::uint32_t>{2, 3, 4}));
}

TEST(CursorReader, AnimatedFrameWithSeveralSizesShowsTheLargestAndKeepsEveryOne) {
    AniParts parts;
    parts.frames_announced = parts.steps = 1;
    parts.icons = {icon_file(icon_container::TYPE_CURSOR,
                             {{16, 16, 1, 1, icon_container::encode_dib(gradient_image(16, 16))},
                              {48, 48, 9, 9, icon_container::encode_dib(gradient_image(48, 48))},
                              {32, 32, 2, 2, icon_container::encode_dib(gradient_image(32, 32))}})};
    const auto read = read_cursor_file(ani_file(parts));
    ASSERT_TRUE(read.ok()) << read.error;
    EXPECT_EQ(read.file.frames[0].image.width(), 48);
    EXPECT_EQ(read.file.frames[0].hot_x, 9);
    ASSERT_EQ(read.file.frame_sizes.size(), 1u);
    ASSERT_EQ(read.file.frame_sizes[0].size(), 3u);
    EXPECT_EQ(read.file.frame_sizes[0][0].image, gradient_image(16, 16));
    EXPECT_EQ(read.file.frame_sizes[0][2].image, gradient_image(32, 32));
    EXPECT_EQ(read.file.frame_sizes[0][2].hot_x, 2);
}

TEST(CursorReader, RefusesDamagedFilesWithAReason) {
    const Bytes good_cur = cur_of(gradient_image(32, 32), 0, 0);
    auto with = [&](std::size_t offset, std::vector<std::uint8_t> patch) {
        Bytes b = good_cur;
        std::copy(patch.begin(), patch.end(), b.begin() + static_cast<std::ptrdiff_t>(offset));
        return b;
    };
    const Bytes png = encode_png(gradient_image(64, 64));
    const auto png_with = [&](std::size_t offset, std::uint8_t value) {
        Bytes b = png;
        b[offset] ^= value;
        return b;
    };
    // The IEND chunk alone, where the IDAT chunk stood.
    const auto without_idat = [](Bytes b) {
        const std::size_t idat = 8 + 25;
        b.erase(b.begin() + static_cast<std::ptrdiff_t>(idat), b.end() - 12);
        return b;
    };
    // Seventeen blank 1024 x 1024 images, one more than the reader's budget.
    const Bytes large_png = encode_png(RgbaImage(1024, 1024, {0, 0, 0, 0}));
    AniParts ani;
    ani.icons = {good_cur, good_cur};
    auto ani_with = [&](auto change) {
        AniParts parts = ani;
        change(parts);
        return ani_file(parts);
    };
    using enum quorvel::FailureKind;
    const quorvel::testing::Refusal cases[] = {
        {"empty", {}, cut_short},
        {"text", Bytes{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}, unsupported},
        {"header only", Bytes(good_cur.begin(), good_cur.begin() + 6), cut_short},
        {"cut in the bitmap", Bytes(good_cur.begin(), good_cur.end() - 1), cut_short},
        {"resource type 3", with(2, {3, 0}), unsupported},
        {"no images", with(4, {0, 0}), damaged},
        {"image offset past the end", with(18, {0xFF, 0xFF, 0, 0}), cut_short},
        {"bitmap header size 12", with(22, {12, 0, 0, 0}), unsupported},
        {"bitmap header larger than the image", with(22, {0xFF, 0xFF, 0, 0}), unsupported},
        {"huge bitmap", with(26, {0x50, 0xC3, 0, 0}), damaged},
        {"negative height", with(30, {0xC0, 0xFF, 0xFF, 0xFF}), damaged},
        {"compressed", with(38, {1, 0, 0, 0}), unsupported},
        {"2 bits per pixel", with(36, {2, 0}), unsupported},
        {"PNG that is not one", with(22, {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A}), damaged},
        {"RIFF of another form", Bytes{'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E'}, unsupported},
        {"no animation header", ani_with([](AniParts& p) { p.with_header = false; }), damaged},
        {"raw bitmap frames", ani_with([](AniParts& p) { p.flags = 0; }), unsupported},
        {"more frames announced", ani_with([](AniParts& p) { p.frames_announced = 3; }), damaged},
        {"more steps than frames", ani_with([](AniParts& p) { p.steps = 3; }), damaged},
        {"no step", ani_with([](AniParts& p) { p.steps = 0; }), damaged},
        {"sequence names a missing frame", ani_with([](AniParts& p) { p.sequence = {0, 2}; }), damaged},
        {"short rate table", ani_with([](AniParts& p) { p.rates = {6}; }), damaged},
        {"damaged frame", ani_with([&](AniParts& p) { p.icons[1] = with(2, {3, 0}); }), unsupported},
        {"no frame", ani_with([](AniParts& p) { p.icons.clear(); }), damaged},
        {"PNG cut before its end", cur_with_png(Bytes(png.begin(), png.end() - 12)), cut_short},
        {"PNG with a damaged pixel chunk", cur_with_png(png_with(png.size() - 20, 0x5A)), damaged},
        // The damage falls in the height, which then announces a giant.
        {"PNG with a damaged header", cur_with_png(png_with(20, 0x5A)), too_large},
        {"PNG without pixel data", cur_with_png(without_idat(quorvel::testing::png_file({64, 64, 8, 6, 0, {}}))), damaged},
        {"PNG too large for a cursor", cur_with_png(encode_png(RgbaImage(1025, 1, {1, 2, 3, 255}))), too_large},
        {"paletted PNG without a palette", cur_with_png(quorvel::testing::png_file({1, 1, 8, 3, 0, {0, 0}})), damaged},
        {"more pixels than any cursor", icon_file(icon_container::TYPE_CURSOR,
                                                  std::vector<icon_container::Entry>(17, icon_container::Entry{0, 0, 0, 0, large_png})), too_large},
    };
    // However little of the pictures a read decodes, it refuses the same files.
    for (const auto& [depth, options] : EVERY_DEPTH) {
        for (const auto& c : cases) {
            const auto read = read_cursor(c.file, options);
            ASSERT_FALSE(read.ok()) << c.name << ", " << depth;
            EXPECT_FALSE(read.failure().text.empty()) << c.name << ", " << depth;
            EXPECT_EQ(read.failure().kind, c.kind) << c.name << ", " << depth << ": " << read.failure().text;
        }
    }
}

// The one fault the structure does not show: a PNG stream, whole and
// intact, whose pixels stop short.
TEST(CursorReader, OnlyDecodingFindsAnEmbeddedPngShortOfItsRows) {
    const Bytes short_rows = cur_with_png(quorvel::testing::png_file({64, 64, 8, 6, 0, Bytes(63 * (1 + 64 * 4), 0)}));
    EXPECT_TRUE(read_cursor_file(short_rows, {CursorPixels::none}).ok());
    const auto read = read_cursor_file(short_rows);
    EXPECT_FALSE(read.ok());
    EXPECT_NE(read.error.find("PNG"), std::string::npos) << read.error;
}

// A preview needs one picture, not sixteen large ones: only the largest
// image of each directory is decoded, shrunk while read, hot spots as
// stored; a read without pixels still tells each image's hot spot.
TEST(CursorReader, ShownAndPixelFreeReadsDecodeOnlyWhatTheyNeed) {
    const Bytes cursor = icon_file(icon_container::TYPE_CURSOR,
                                   {{32, 32, 5, 6, icon_container::encode_dib(gradient_image(32, 32))},
                                    {0, 0, 700, 800, encode_png(RgbaImage(1024, 1024, {0, 0, 0, 0}))},
                                    {48, 48, 7, 8, icon_container::encode_dib(gradient_image(48, 48))}});
    const auto shown = read_cursor_file(cursor, {CursorPixels::shown, 48});
    ASSERT_TRUE(shown.ok()) << shown.error;
    ASSERT_EQ(shown.file.frames.size(), 1u);
    EXPECT_GE(shown.file.frames[0].image.width(), 4 * 48);
    EXPECT_LE(shown.file.frames[0].image.width(), 1024 / 2);
    EXPECT_EQ(shown.file.frames[0].hot_x, 700);
    EXPECT_EQ(shown.file.frames[0].hot_y, 800);

    AniParts parts;
    parts.icons = {cursor, cur_of(gradient_image(32, 32), 1, 1)};
    const auto animated = read_cursor_file(ani_file(parts), {CursorPixels::shown, 48});
    ASSERT_TRUE(animated.ok()) << animated.error;
    ASSERT_EQ(animated.file.frame_sizes.size(), 2u);
    EXPECT_EQ(animated.file.frame_sizes[0].size(), 1u);
    EXPECT_EQ(animated.file.frames[1].image, gradient_image(32, 32));

    const auto outline = read_cursor_file(cursor, {CursorPixels::none});
    ASSERT_TRUE(outline.ok()) << outline.error;
    ASSERT_EQ(outline.file.frames.size(), 3u);
    EXPECT_TRUE(outline.file.frames[1].image.empty());
    EXPECT_EQ(outline.file.frames[2].hot_x, 7);
}

TEST(CursorReader, ChunkRunningPastTheEndIsRefused) {
    AniParts parts;
    parts.icons = {cur_of(RgbaImage(32, 32), 0, 0), cur_of(RgbaImage(32, 32), 0, 0)};
    Bytes file = ani_file(parts);
    file.resize(file.size() - 100);
    const auto read = read_cursor_file(file);
    EXPECT_FALSE(read.ok());
    EXPECT_NE(read.error.find("past the end"), std::string::npos) << read.error;
}
