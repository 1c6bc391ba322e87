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

// The folder, its .inf or the folder named with a trailing separator: the
// same files, recursively, in a stable order, the oversized and the too
// deep ones listed with why.
TEST_F(PackFolder, ReadsTheFolderRecursivelyFromItselfOrItsInf) {
    for (const fs::path& opened : {pack_, pack_ / "install.inf", pack_ / ""}) {
        auto pack = read_pack_source(opened, limits_);
        ASSERT_TRUE(pack) << pack.error().message;
        EXPECT_EQ(pack->name, "Pack");
        EXPECT_EQ(paths_of(*pack), (std::vector<std::string>{"cursors/empty.ani", "cursors/normal.cur", "install.inf"}));
        EXPECT_EQ(std::string(pack->files[1].bytes.begin(), pack->files[1].bytes.end()), "cur");
        EXPECT_TRUE(pack->files[0].bytes.empty());
        EXPECT_EQ(skipped_of(*pack),
                  (std::vector<std::string>{"big.ani: 文件过大（超过 2000 字节）", "x/y: 文件夹层级过深"}));
        EXPECT_EQ(pack->chosen_inf, opened.filename() == "install.inf" ? std::optional<std::string>("install.inf")
                                                                          : std::nullopt);
    }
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
}

}  // namespace
