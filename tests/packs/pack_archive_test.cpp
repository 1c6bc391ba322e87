#include "engine/packs/pack_source.h"
#include "platform/utf8.h"
#include "tests/packs/archive_fixtures.h"
#include "tests/packs/encrypted_7z_fixtures.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>

namespace {

using quorvel::packs::PackLimits;
using quorvel::packs::PackSource;
using quorvel::packs::read_pack_archive;
using quorvel::packs::read_pack_source;
using quorvel::testing::ArchiveFormat;
using quorvel::testing::FixtureEntry;
using quorvel::testing::StoredZipEntry;
using quorvel::testing::write_archive;
using quorvel::testing::write_stored_zip;

std::string text_of(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

std::string noise(std::size_t size) {
    std::mt19937 generator(7);
    std::string text(size, '\0');
    for (char& c : text) c = static_cast<char>(generator());
    return text;
}

void write_file(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

std::string reason_for(const PackSource& pack, const std::string& path) {
    for (const auto& entry : pack.skipped) {
        if (entry.path == path) return entry.reason;
    }
    return "(not skipped)";
}

const std::vector<FixtureEntry> ordinary_pack = {
    {"Pack/", "", 040755},
    {"Pack/install.inf", "[Version]\r\nsignature=\"$CHICAGO$\"\r\n"},
    {"Pack/cursors/", "", 040755},
    {"Pack/cursors/normal.cur", noise(4286)},
    {"Pack/cursors/empty.ani", ""},
};

class ArchiveFormats : public testing::TestWithParam<ArchiveFormat> {};

// Every file comes out whole under its own path, folders are structure only,
// and the format is known by content: the 7z is named .zip, the zip .dat.
TEST_P(ArchiveFormats, ReadsEveryFileWholeKnowingTheFormatByContent) {
    quorvel::testing::TempFolder folder;
    const auto path = folder / quorvel::platform::path_from_utf8(
                                   GetParam() == ArchiveFormat::seven_zip ? "光标包.part1.ZIP" : "Pack v1.2.dat");
    write_file(path, write_archive(GetParam(), ordinary_pack));
    auto pack = read_pack_source(path);
    ASSERT_TRUE(pack) << pack.error().message;
    EXPECT_EQ(pack->name, GetParam() == ArchiveFormat::seven_zip ? "光标包" : "Pack v1.2.dat");
    ASSERT_EQ(pack->files.size(), 3u);
    EXPECT_TRUE(pack->skipped.empty());
    EXPECT_FALSE(pack->chosen_inf);
    for (std::size_t i = 0; i < 3; ++i) {
        const auto& fixture = ordinary_pack[i < 1 ? 1 : i + 2];
        EXPECT_EQ(pack->files[i].path, fixture.name);
        EXPECT_EQ(text_of(pack->files[i].bytes), fixture.data) << fixture.name;
    }
}

// A highly compressible entry stops the read once far more comes out than
// went in, long before the total limit; an incompressible one as large is fine.
TEST_P(ArchiveFormats, StopsACompressionBombButNotALargeFile) {
    PackLimits limits;
    limits.ratio_grace_bytes = 64 << 10;
    limits.max_ratio = 50;
    const auto bomb = read_pack_archive(write_archive(GetParam(), {{"zeros.ani", std::string(8 << 20, '\0')}}), "b", limits);
    ASSERT_FALSE(bomb);
    EXPECT_EQ(bomb.error().code, quorvel::packs::PACK_COMPRESSION_BOMB);
    EXPECT_NE(bomb.error().message.find("压缩炸弹"), std::string::npos);

    auto large = read_pack_archive(write_archive(GetParam(), {{"noise.ani", noise(1 << 20)}}), "n", limits);
    ASSERT_TRUE(large) << large.error().message;
    EXPECT_EQ(large->files.at(0).bytes.size(), 1u << 20);
}

// An archive cut short anywhere fails as a whole, or, cut inside a zip's
// closing directory, still gives every file whole: never a partial pack,
// which would install a partial theme.
TEST_P(ArchiveFormats, NeverGivesPartOfAnArchiveCutShort) {
    const auto whole = write_archive(GetParam(), ordinary_pack);
    auto complete = read_pack_archive(whole, "whole", {});
    ASSERT_TRUE(complete);
    for (const std::size_t cut : {std::size_t{0}, std::size_t{3}, std::size_t{40}, whole.size() / 3, whole.size() / 2,
                                  whole.size() - 30, whole.size() - 1}) {
        const std::vector<std::uint8_t> part(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut));
        auto pack = read_pack_archive(part, "cut", {});
        if (!pack) continue;
        EXPECT_EQ(GetParam(), ArchiveFormat::zip_deflate) << "cut at " << cut << " of " << whole.size();
        ASSERT_EQ(pack->files.size(), complete->files.size()) << "cut at " << cut;
        for (std::size_t i = 0; i < pack->files.size(); ++i) EXPECT_EQ(pack->files[i].bytes, complete->files[i].bytes);
    }
}

// Frames of one flat colour each, as a high-resolution pack draws them: a
// 32-bit bitmap at 256, 128 and 64 pixels with its AND mask, and a few
// hundred bytes of edge that differ from frame to frame.
std::string flat_colour_animation(int number) {
    std::mt19937 generator(static_cast<unsigned>(number));
    std::string ani = "RIFF....ACONanih";
    for (int frame = 0; frame < 24; ++frame) {
        ani += "icon";
        const char colour[4] = {static_cast<char>(number * 40), static_cast<char>(frame * 10), 0x60, '\xff'};
        for (const int side : {256, 128, 64}) {
            std::string pixels(static_cast<std::size_t>(side) * side * 4 + side * side / 8, '\0');
            for (std::size_t i = 0; i + 4 <= static_cast<std::size_t>(side) * side * 4; i += 4) pixels.replace(i, 4, colour, 4);
            for (int edge = 0; edge < side / 2; ++edge) pixels[generator() % pixels.size()] = static_cast<char>(generator());
            ani += pixels;
        }
    }
    return ani;
}

// Such a pack comes out several hundred times larger than its solid 7z and
// is no bomb; a bomb's zeros come out over a thousand times larger, as 1 GB
// from 1 MB, and are stopped long before the whole of them.
TEST(PackArchive, ReadsAFlatColourHdPackButStopsABomb) {
    std::vector<FixtureEntry> hd;
    for (int number = 0; number < 4; ++number) {
        hd.push_back({"HD/" + std::to_string(number) + ".ani", flat_colour_animation(number)});
    }
    // 33 MB from 87 KB, 390 times.
    auto pack = read_pack_archive(write_archive(ArchiveFormat::seven_zip, hd), "hd", {});
    ASSERT_TRUE(pack) << pack.error().message;
    EXPECT_EQ(pack->files.size(), hd.size());

    // 80 MB from 80 KB.
    const std::string zeros(40 << 20, '\0');
    const auto bomb = read_pack_archive(write_archive(ArchiveFormat::zip_deflate, {{"a.ani", zeros}, {"b.ani", zeros}}), "bomb", {});
    ASSERT_FALSE(bomb);
    EXPECT_EQ(bomb.error().code, quorvel::packs::PACK_COMPRESSION_BOMB);
}

INSTANTIATE_TEST_SUITE_P(Zip7zTar, ArchiveFormats,
                         testing::Values(ArchiveFormat::zip_deflate, ArchiveFormat::seven_zip, ArchiveFormat::tar_gzip,
                                         ArchiveFormat::tar_xz, ArchiveFormat::tar_bzip2));

// Names a pack must not use, kinds of entries that are not files, and names
// in the encodings packs really come in, in one archive. (A pipe is no case
// here: libarchive reads a zip's pipe entry as a regular file.)
TEST(PackArchive, TakesSafeNamesInEveryEncodingAndSkipsTheRestWithAReason) {
    const std::string gbk_name = "\xb9\xe2\xb1\xea.cur";  // 光标.cur written by a Chinese Windows
    const auto bytes = write_stored_zip({
        {"../x.cur", "1"},
        {"/abs.cur", "2"},
        {"C:\\x.cur", "3"},
        {"a/../../x", "4"},
        {"..\\up.cur", "5"},
        {"./sub/a.cur", "6"},
        {"sub\\b.cur", "7"},
        {gbk_name, "8"},
        {"指针.cur", "9", true},
        {"箭头.cur", "10"},
        {"café.cur", "11", true},
        {"sub/a.cur", "12"},
        {"link.cur", "/etc/passwd", false, 0120777},
        {"device.cur", "", false, 020644},
    });
    auto pack = read_pack_archive(bytes, "names", {});
    ASSERT_TRUE(pack) << pack.error().message;

    const std::vector<std::pair<std::string, std::string>> taken = {
        {"sub/a.cur", "6"}, {"sub/b.cur", "7"}, {"光标.cur", "8"}, {"指针.cur", "9"}, {"箭头.cur", "10"}, {"café.cur", "11"}};
    ASSERT_EQ(pack->files.size(), taken.size());
    for (std::size_t i = 0; i < taken.size(); ++i) {
        EXPECT_EQ(pack->files[i].path, taken[i].first);
        EXPECT_EQ(text_of(pack->files[i].bytes), taken[i].second) << taken[i].first;
    }
    const std::vector<std::pair<std::string, std::string>> skipped = {
        {"../x.cur", "“..”"}, {"/abs.cur", "绝对路径"}, {"C:/x.cur", "盘符"}, {"a/../../x", "“..”"},
        {"../up.cur", "“..”"}, {"sub/a.cur", "同名"}, {"link.cur", "符号链接"}, {"device.cur", "设备文件"}};
    EXPECT_EQ(pack->skipped.size(), skipped.size());
    for (const auto& [path, reason] : skipped) {
        EXPECT_NE(reason_for(*pack, path).find(reason), std::string::npos) << path << ": " << reason_for(*pack, path);
    }
}

// Behind a password, in a zip or a 7z: the names listed as encrypted when
// they can be read, the archive refused as encrypted when even they cannot,
// never called damaged.
TEST(PackArchive, SaysAnArchiveBehindAPasswordIsEncrypted) {
    const std::vector<FixtureEntry> files = {{"install.inf", "[Version]\r\n"}, {"normal.cur", "cursor"}};
    const std::pair<const char*, std::vector<std::uint8_t>> listed[] = {
        {"zip", write_archive(ArchiveFormat::zip_encrypted, files)},
        {"7z", quorvel::testing::SEVEN_ZIP_ENCRYPTED_DATA},
    };
    for (const auto& [name, bytes] : listed) {
        auto pack = read_pack_archive(bytes, name, {});
        ASSERT_TRUE(pack) << name << ": " << pack.error().message;
        EXPECT_TRUE(pack->files.empty()) << name;
        for (const char* file : {"install.inf", "normal.cur"}) {
            EXPECT_EQ(reason_for(*pack, file), "已加密，无法读取") << name << " " << file;
        }
    }
    const auto hidden = read_pack_archive(quorvel::testing::SEVEN_ZIP_ENCRYPTED_HEADERS, "7z", {});
    ASSERT_FALSE(hidden);
    EXPECT_EQ(hidden.error().code, quorvel::packs::PACK_ENCRYPTED);
    EXPECT_EQ(hidden.error().message, "压缩包已加密（需要密码），无法读取");
}

TEST(PackArchive, KeepsToItsLimits) {
    const std::string big = noise(3000);
    struct Case {
        const char* name;
        std::vector<FixtureEntry> entries;
        PackLimits limits;
        int error;  // 0: read, with `skipped` the one entry skipped
        const char* skipped;
    };
    const auto limits = [](auto change) {
        PackLimits result;
        change(result);
        return result;
    };
    const std::vector<Case> cases = {
        {"one file over the file limit is skipped", {{"big.ani", big}, {"small.cur", "s"}},
         limits([](PackLimits& l) { l.max_entry_bytes = 2000; }), 0, "big.ani"},
        {"the pack over the total fails", {{"a.ani", big}, {"b.ani", big}},
         limits([](PackLimits& l) { l.max_total_bytes = 5000; }), quorvel::packs::PACK_TOO_LARGE, nullptr},
        {"too many entries fail", {{"1", "1"}, {"d/", "", 040755}, {"2", "2"}, {"3", "3"}},
         limits([](PackLimits& l) { l.max_entries = 3; }), quorvel::packs::PACK_TOO_MANY_ENTRIES, nullptr},
        {"a file too deep is skipped", {{"a/b/c.cur", "c"}, {"a/b.cur", "b"}},
         limits([](PackLimits& l) { l.max_depth = 1; }), 0, "a/b/c.cur"},
    };
    for (const auto& test : cases) {
        auto pack = read_pack_archive(write_archive(ArchiveFormat::zip_deflate, test.entries), "l", test.limits);
        if (test.error) {
            ASSERT_FALSE(pack) << test.name;
            EXPECT_EQ(pack.error().code, test.error) << test.name;
            continue;
        }
        ASSERT_TRUE(pack) << test.name << ": " << pack.error().message;
        ASSERT_EQ(pack->skipped.size(), 1u) << test.name;
        EXPECT_EQ(pack->skipped[0].path, test.skipped) << test.name;
        EXPECT_EQ(pack->files.size(), 1u) << test.name;
    }
}

TEST(PackSourcePath, RefusesWhatIsNoPack) {
    quorvel::testing::TempFolder folder;
    write_file(folder / "empty.zip", {});
    write_file(folder / "notes.txt", {'h', 'i'});
    const std::vector<std::pair<std::string, int>> cases = {
        {"empty.zip", quorvel::packs::PACK_NOT_A_PACK},
        {"notes.txt", quorvel::packs::PACK_NOT_A_PACK},
        {"missing.zip", quorvel::packs::PACK_NOT_FOUND},
    };
    for (const auto& [name, code] : cases) {
        const auto pack = read_pack_source(folder / name);
        ASSERT_FALSE(pack) << name;
        EXPECT_EQ(pack.error().code, code) << name;
        EXPECT_FALSE(pack.error().message.empty());
    }
}

}  // namespace
