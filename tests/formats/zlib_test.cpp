#include "engine/formats/zlib_stream.h"

#include <gtest/gtest.h>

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

TEST(Zlib, CompressedDataDecompressesToItself) {
    Bytes long_run(70000, 0xAB);
    Bytes far_repeat = sample_data(40000, 1, 256);
    // A block that reappears just inside the 32 KiB window.
    std::copy(far_repeat.begin(), far_repeat.begin() + 500, far_repeat.begin() + 32768);
    const std::vector<Bytes> inputs{{}, {7}, {1, 2}, long_run, sample_data(5000, 2, 4), far_repeat,
                                    sample_data(3000, 3, 256)};
    for (const Bytes& input : inputs) {
        const Bytes compressed = zlib::compress(input);
        const auto back = zlib::decompress(compressed, input.size());
        ASSERT_TRUE(back.ok()) << back.error << " for " << input.size() << " bytes";
        EXPECT_EQ(back.bytes, input);
    }
    EXPECT_LT(zlib::compress(long_run).size(), 1000u);
}

TEST(Zlib, ReadsDynamicHuffmanBlocks) {
    // Python's zlib.compress(data, 9) of 600 bytes drawn at random from
    // "aaaaaaaabbbbccd": one block with dynamic Huffman codes.
    const Bytes stream{
#include "tests/formats/dynamic_block.inc"
    };
    ASSERT_EQ((stream[2] >> 1) & 3, 2);
    const auto out = zlib::decompress(stream, 600);
    ASSERT_TRUE(out.ok()) << out.error;  // the Adler-32 check vouches for the content
    ASSERT_EQ(out.bytes.size(), 600u);
    EXPECT_EQ(std::count(out.bytes.begin(), out.bytes.end(), 'a') + std::count(out.bytes.begin(), out.bytes.end(), 'b') +
                  std::count(out.bytes.begin(), out.bytes.end(), 'c') + std::count(out.bytes.begin(), out.bytes.end(), 'd'),
              600);
}

TEST(Zlib, RefusesDamagedOrOversizedStreams) {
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
        {"checksum", changed(good.size() - 1, static_cast<std::uint8_t>(good.back() ^ 1))},
        {"reserved block type", Bytes{0x78, 0x01, 0x07, 0, 0, 0, 0, 0}},
        {"stored length damaged", Bytes{0x78, 0x01, 0x01, 5, 0, 5, 0, 1, 2, 3, 4, 5, 0, 0, 0, 0}},
    };
    for (const auto& [name, stream] : cases) EXPECT_FALSE(zlib::decompress(stream, 1 << 20).ok()) << name;

    const auto limited = zlib::decompress(good, data.size() - 1);
    EXPECT_FALSE(limited.ok());
    EXPECT_TRUE(limited.bytes.empty());
}

TEST(Zlib, KnownChecksums) {
    const std::string text = "123456789";
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    EXPECT_EQ(zlib::crc32(bytes), 0xCBF43926u);
    EXPECT_EQ(zlib::adler32(bytes), 0x091E01DEu);
}
