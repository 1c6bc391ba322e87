#include "formats/ani_writer.h"
#include "formats/cur_writer.h"
#include "formats/cursor_reader.h"
#include "tests/formats/byte_helpers.h"

#include <gtest/gtest.h>

using namespace quorvel;
using quorvel::testing::gradient_image;
using quorvel::testing::text_at;
using quorvel::testing::u32_at;

namespace {

std::vector<std::vector<std::uint8_t>> frames(int n) {
    std::vector<std::vector<std::uint8_t>> files;
    for (int k = 0; k < n; ++k) {
        RgbaImage image = gradient_image(32, 32);
        image.set_pixel(0, 0, {static_cast<std::uint8_t>(k), 0, 0, 255});  // tells the frames apart
        files.push_back(encode_cur(image, 16, 16).bytes);
    }
    return files;
}

}  // namespace

TEST(AniWriter, DelaysBecomeJiffiesRoundedAndNeverZero) {
    const std::vector<std::pair<std::uint32_t, std::uint32_t>> cases{
        {100, 6}, {80, 5}, {1000, 60}, {0, 1}, {8, 1}, {9, 1}, {25, 2}, {24, 1}, {4294967295u, 257698038}};
    for (auto [ms, jiffies] : cases) EXPECT_EQ(jiffies_from_milliseconds(ms), jiffies) << ms;
}

TEST(AniWriter, ConventionalLayoutByOffset) {
    struct Case {
        int n;
        std::uint32_t rate;
        std::size_t length;
    };
    for (const Case& c : {Case{2, 6, 8672}, Case{10, 6, 43056}, Case{12, 5, 51652}}) {
        SCOPED_TRACE(c.n);
        const auto cursors = frames(c.n);
        const auto b = encode_ani(cursors, c.rate);
        const auto n = static_cast<std::size_t>(c.n);
        ASSERT_EQ(b.size(), c.length);
        EXPECT_EQ(text_at(b, 0, 4), "RIFF");
        EXPECT_EQ(u32_at(b, 4), 68 + 4298 * n);
        EXPECT_EQ(text_at(b, 8, 8), "ACONanih");
        EXPECT_EQ(u32_at(b, 16), 36u);
        const std::vector<std::uint32_t> anih{36, static_cast<std::uint32_t>(n), static_cast<std::uint32_t>(n), 0, 0, 0, 0,
                                              c.rate, 1};
        for (std::size_t i = 0; i < anih.size(); ++i) EXPECT_EQ(u32_at(b, 20 + 4 * i), anih[i]) << "anih " << i;
        EXPECT_EQ(text_at(b, 56, 4), "rate");
        EXPECT_EQ(u32_at(b, 60), 4 * n);
        for (std::size_t i = 0; i < n; ++i) EXPECT_EQ(u32_at(b, 64 + 4 * i), c.rate);
        EXPECT_EQ(text_at(b, 64 + 4 * n, 4), "LIST");
        EXPECT_EQ(u32_at(b, 68 + 4 * n), 4 + 4294 * n);
        EXPECT_EQ(text_at(b, 72 + 4 * n, 4), "fram");
        for (std::size_t k = 0; k < n; ++k) {
            const std::size_t chunk = 76 + 4 * n + 4294 * k;
            EXPECT_EQ(text_at(b, chunk, 4), "icon");
            EXPECT_EQ(u32_at(b, chunk + 4), 4286u);
            EXPECT_TRUE(std::equal(cursors[k].begin(), cursors[k].end(), b.begin() + static_cast<std::ptrdiff_t>(chunk + 8)));
        }
    }
}

TEST(AniWriter, ReaderGetsEveryFrameBackInOrder) {
    const auto cursors = frames(3);
    const auto read = read_cursor_file(encode_ani(cursors, 5));
    ASSERT_TRUE(read.ok()) << read.error;
    ASSERT_EQ(read.file.frames.size(), 3u);
    for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(read.file.frames[k].image, read_cursor_file(cursors[k]).file.frames[0].image);
        EXPECT_EQ(read.file.frames[k].hot_x, 16);
    }
    EXPECT_EQ(read.file.sequence, (std::vector<std::uint32_t>{0, 1, 2}));
    EXPECT_EQ(read.file.rates_jiffies, (std::vector<std::uint32_t>{5, 5, 5}));
}

TEST(AniWriter, EachFrameKeepsItsOwnRateAndAZeroRateBecomesOne) {
    const auto cursors = frames(3);
    const std::vector<std::uint32_t> rates{0, 7, 30};
    const auto b = encode_ani(cursors, rates);
    EXPECT_EQ(u32_at(b, 48), 1u);  // iDispRate: the first frame's
    const auto read = read_cursor_file(b);
    ASSERT_TRUE(read.ok()) << read.error;
    EXPECT_EQ(read.file.rates_jiffies, (std::vector<std::uint32_t>{1, 7, 30}));
}

TEST(AniWriter, OddSizedFramesArePaddedToWholeWords) {
    const std::vector<std::vector<std::uint8_t>> odd{std::vector<std::uint8_t>(5, 0xAA), std::vector<std::uint8_t>(2, 0xBB)};
    const auto b = encode_ani(odd, 1);
    EXPECT_EQ(b.size(), 8 + u32_at(b, 4));
    const std::size_t first_icon = 76 + 4 * 2;
    EXPECT_EQ(u32_at(b, first_icon + 4), 5u);  // the chunk keeps its true size
    EXPECT_EQ(b[first_icon + 8 + 5], 0);       // then one pad byte
    EXPECT_EQ(text_at(b, first_icon + 8 + 6, 4), "icon");
}
