#include "formats/zlib_stream.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>

using namespace quorvel;
using Bytes = std::vector<std::uint8_t>;

namespace {

Bytes sample_data(std::size_t size, unsigned seed, int alphabet) {
    std::mt19937 random(seed);
    Bytes data(size);
    for (auto& byte : data) byte = static_cast<std::uint8_t>(random() % static_cast<unsigned>(alphabet));
    return data;
}

}  // namespace

TEST(Zlib, CompressedDataDecompressesToItselfWithinItsOwnSize) {
    // The larger inputs make the output grow several times on the way.
    const std::vector<Bytes> inputs{{}, {7}, Bytes(70000, 0xAB), sample_data(300000, 1, 256), sample_data(5000, 2, 4)};
    for (const Bytes& input : inputs) {
        const Bytes compressed = zlib::compress(input);
        const auto back = zlib::decompress(compressed, input.size());
        ASSERT_TRUE(back.ok()) << back.error << " for " << input.size() << " bytes";
        EXPECT_EQ(back.bytes, input);
    }
    EXPECT_LT(zlib::compress(Bytes(70000, 0xAB)).size(), 1000u);
}

TEST(Zlib, OutputStaysWithinTheBound) {
    const Bytes data = sample_data(2000, 4, 16);
    const auto one_short = zlib::decompress(zlib::compress(data), data.size() - 1);
    EXPECT_FALSE(one_short.ok());
    EXPECT_TRUE(one_short.bytes.empty());

    // 100 MB of zeros in about 100 KB: refused after the first bytes past the bound.
    EXPECT_FALSE(zlib::decompress(zlib::compress(Bytes(100'000'000, 0)), 1 << 20).ok());

    // A bound far beyond what memory holds costs only what the stream fills.
    const auto unbounded = zlib::decompress(zlib::compress(data), std::numeric_limits<std::size_t>::max());
    ASSERT_TRUE(unbounded.ok()) << unbounded.error;
    EXPECT_EQ(unbounded.bytes, data);
}

TEST(Zlib, RefusesDamagedStreamsWithAReason) {
    const Bytes data = sample_data(2000, 4, 16);
    const Bytes good = zlib::compress(data);
    auto changed = [&](std::size_t at, std::uint8_t value) {
        Bytes b = good;
        b[at] = value;
        return b;
    };
    const std::vector<std::pair<const char*, Bytes>> cases{
        {"empty", {}},
        {"not zlib", changed(0, 0x79)},
        {"header check", changed(1, 0x02)},
        {"preset dictionary", Bytes{0x78, 0x20, 0, 0, 0, 0, 0, 0}},
        {"cut short", Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2))},
        {"checksum cut off", Bytes(good.begin(), good.end() - 4)},
        {"checksum", changed(good.size() - 1, static_cast<std::uint8_t>(good.back() ^ 1))},
        {"reserved block type", Bytes{0x78, 0x01, 0x07, 0, 0, 0, 0, 0}},
        {"stored length damaged", Bytes{0x78, 0x01, 0x01, 5, 0, 5, 0, 1, 2, 3, 4, 5, 0, 0, 0, 0}},
    };
    for (const auto& [name, stream] : cases) {
        const auto result = zlib::decompress(stream, 1 << 20);
        EXPECT_FALSE(result.ok()) << name;
        EXPECT_FALSE(result.error.empty()) << name;
        EXPECT_TRUE(result.bytes.empty()) << name;
    }
}

TEST(Zlib, Crc32ContinuesFromAnEarlierValue) {
    const std::string text = "123456789";
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    EXPECT_EQ(zlib::crc32(bytes), 0xCBF43926u);
    EXPECT_EQ(zlib::crc32(bytes.subspan(4), zlib::crc32(bytes.first(4))), 0xCBF43926u);
}
