#include "engine/packs/pack_source.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

namespace fs = std::filesystem;
using quorvel::packs::PackLimits;
using quorvel::packs::PackSource;
using quorvel::packs::read_pack_source;

void write_file(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

std::vector<std::string> paths_of(const PackSource& pack) {
    std::vector<std::string> paths;
    for (const auto& file : pack.files) paths.push_back(file.path);
    return paths;
}

std::vector<std::string> skipped_of(const PackSource& pack) {
    std::vector<std::string> skipped;
    for (const auto& entry : pack.skipped) skipped.push_back(entry.path + ": " + entry.reason);
    return skipped;
}

class PackFolder : public testing::Test {
protected:
    void SetUp() override {
        write_file(pack_ / "install.inf", "[Version]\r\n");
        write_file(pack_ / "cursors" / "normal.cur", "cur");
        write_file(pack_ / "cursors" / "empty.ani", "");
        write_file(pack_ / "big.ani", std::string(3000, 'b'));
        write_file(pack_ / "x" / "y" / "z.cur", "deep");
        limits_.max_entry_bytes = 2000;
        limits_.max_depth = 1;
    }

    quorvel::testing::TempFolder folder_;
    const fs::path pack_ = folder_ / "Pack";
    PackLimits limits_;
};

// The folder, or the folder named with a trailing separator: the same
// files, recursively, in a stable order, the oversized and the too deep
// ones listed with why.
TEST_F(PackFolder, ReadsTheFolderRecursively) {
    for (const fs::path& opened : {pack_, pack_ / ""}) {
        auto pack = read_pack_source(opened, limits_);
        ASSERT_TRUE(pack) << pack.error().message;
        EXPECT_EQ(pack->name, "Pack");
        EXPECT_EQ(paths_of(*pack), (std::vector<std::string>{"cursors/empty.ani", "cursors/normal.cur", "install.inf"}));
        EXPECT_EQ(std::string(pack->files[1].bytes.begin(), pack->files[1].bytes.end()), "cur");
        EXPECT_TRUE(pack->files[0].bytes.empty());
        EXPECT_EQ(skipped_of(*pack),
                  (std::vector<std::string>{"big.ani: 文件过大（超过 2000 字节）", "x/y: 文件夹层级过深"}));
        EXPECT_FALSE(pack->chosen_inf);
    }
}

// An .inf opened in a Downloads folder: it and the files it names, found in
// any letter case beside it or in the subfolders its paths end in, and
// nothing else of the folder, however much it holds. A path never leads
// above the .inf's folder.
TEST_F(PackFolder, ReadsOnlyWhatAnOpenedInfNames) {
    const fs::path downloads = folder_ / "Downloads";
    write_file(downloads / "install.inf",
               "[R]\r\nHKCU,\"Control Panel\\Cursors\",Arrow,0,\"%10%\\Cursors\\%dir%\\Arrow.cur\"\r\n"
               "HKCU,\"Control Panel\\Cursors\",Wait,0,\"Blue\\busy.ani\"\r\n"
               "HKCU,\"Control Panel\\Cursors\",Hand,0,\"gone.cur\"\r\n"
               "HKCU,\"Control Panel\\Cursors\",No,0,\"..\\Pack\\cursors\\normal.cur\"\r\n"
               "HKCU,\"Control Panel\\Cursors\",Help,0,\"C:\\x\\INSTALL.INF\"\r\n"
               "[Strings]\r\ndir=\"Blue\"\r\n");
    write_file(downloads / "arrow.CUR", "arrow");
    write_file(downloads / "BLUE" / "Busy.ani", "busy");
    write_file(downloads / "movie.mkv", std::string(5000, 'm'));
    write_file(downloads / "other" / "arrow.cur", "other");
    for (int i = 0; i < 20; ++i) write_file(downloads / ("file" + std::to_string(i)), "f");
    PackLimits limits = limits_;
    limits.max_total_bytes = 1000;
    limits.max_entries = 10;

    auto pack = read_pack_source(downloads / "install.inf", limits);
    ASSERT_TRUE(pack) << pack.error().message;
    EXPECT_EQ(pack->name, "Downloads");
    EXPECT_EQ(pack->chosen_inf, "install.inf");
    EXPECT_EQ(paths_of(*pack), (std::vector<std::string>{"install.inf", "BLUE/Busy.ani", "arrow.CUR"}));
    EXPECT_EQ(std::string(pack->files[1].bytes.begin(), pack->files[1].bytes.end()), "busy");
    EXPECT_TRUE(pack->skipped.empty()) << testing::PrintToString(skipped_of(*pack));
}

// The opened .inf itself is read within the pack's limits and refused,
// with why, when it cannot be used.
TEST_F(PackFolder, RefusesAnOpenedInfItCannotUse) {
    write_file(folder_ / "big.inf", std::string(3000, ';'));
    std::string blown = "[Strings]\ns=\"" + std::string(60000, 's') + "\"\n[R]\nHKCU,\"Control Panel\\Cursors\",Arrow,0";
    for (int i = 0; i < 100; ++i) blown += ",%s%";
    write_file(folder_ / "blown.inf", blown);
    limits_.max_entry_bytes = 1 << 20;
    const std::pair<const char*, std::string> cases[] = {
        {"blown.inf", "无法读取所选的 .inf 文件：字符串展开后过大（超过 4 MB），未读取"},
        {"missing.inf", "找不到这个文件或文件夹"},
    };
    for (const auto& [name, message] : cases) {
        const auto pack = read_pack_source(folder_ / name, limits_);
        ASSERT_FALSE(pack) << name;
        EXPECT_EQ(pack.error().message, message);
    }
    // Sparse: 32 MB, within the pack's limit for a file, announced by a few
    // bytes on the disk and refused unread.
    write_file(folder_ / "huge.inf", "[R]");
    fs::resize_file(folder_ / "huge.inf", 32u << 20);
    const auto huge = read_pack_source(folder_ / "huge.inf", PackLimits{});
    ASSERT_FALSE(huge);
    EXPECT_EQ(huge.error().message, "无法读取所选的 .inf 文件：文件过大（超过 256 KB）");
    limits_.max_entry_bytes = 2000;
    const auto big = read_pack_source(folder_ / "big.inf", limits_);
    ASSERT_FALSE(big);
    EXPECT_EQ(big.error().message, "无法读取所选的 .inf 文件：文件过大（超过 2000 字节）");
}

TEST_F(PackFolder, FailsAsAWholeOverThePackLimits) {
    PackLimits total = limits_;
    total.max_total_bytes = 5;
    PackLimits entries = limits_;
    entries.max_entries = 4;
    for (const auto& [limits, code] : {std::pair{total, quorvel::packs::PACK_TOO_LARGE},
                                       std::pair{entries, quorvel::packs::PACK_TOO_MANY_ENTRIES}}) {
        const auto pack = read_pack_source(pack_, limits);
        ASSERT_FALSE(pack);
        EXPECT_EQ(pack.error().code, code);
    }
}

// A link is never followed, wherever it points; an opened .inf that is a
// link is refused rather than read through.
TEST_F(PackFolder, NeverFollowsALink) {
    write_file(folder_ / "outside" / "secret.cur", "secret");
    std::error_code error;
    fs::create_symlink(folder_ / "outside" / "secret.cur", pack_ / "evil.cur", error);
    if (!error) fs::create_directory_symlink(folder_ / "outside", pack_ / "linked", error);
    if (!error) fs::create_symlink(pack_ / "install.inf", pack_ / "other.inf", error);
    if (error) GTEST_SKIP() << "this system makes no symbolic links here: " << error.message();

    auto pack = read_pack_source(pack_, limits_);
    ASSERT_TRUE(pack) << pack.error().message;
    EXPECT_EQ(paths_of(*pack), (std::vector<std::string>{"cursors/empty.ani", "cursors/normal.cur", "install.inf"}));
    for (const char* link : {"evil.cur: 符号链接，未跟随", "linked: 符号链接，未跟随", "other.inf: 符号链接，未跟随"}) {
        const auto skipped = skipped_of(*pack);
        EXPECT_NE(std::find(skipped.begin(), skipped.end(), link), skipped.end()) << link;
    }
    const auto through_link = read_pack_source(pack_ / "other.inf", limits_);
    ASSERT_FALSE(through_link);
    EXPECT_EQ(through_link.error().message, "无法读取所选的 .inf 文件：符号链接，未跟随");

    write_file(pack_ / "named.inf", "[R]\nHKCU,\"Control Panel\\Cursors\",Arrow,0,linked\\secret.cur\n"
                                    "HKCU,\"Control Panel\\Cursors\",Hand,0,evil.cur\n");
    auto named = read_pack_source(pack_ / "named.inf", limits_);
    ASSERT_TRUE(named) << named.error().message;
    EXPECT_EQ(paths_of(*named), std::vector<std::string>{"named.inf"});
    EXPECT_EQ(skipped_of(*named), (std::vector<std::string>{"evil.cur: 符号链接，未跟随", "linked: 符号链接，未跟随"}));
}

}  // namespace
