// What only a POSIX folder can hold: pipes, names that are bytes, and
// permissions that shut the program out.

#include "engine/packs/pack_source.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using quorvel::packs::read_pack_source;

std::string reason_for(const quorvel::packs::PackSource& pack, const std::string& path) {
    for (const auto& entry : pack.skipped) {
        if (entry.path == path) return entry.reason;
    }
    return "(not skipped)";
}

// A pipe is listed, never opened (opening it would block), and a file name
// in GBK bytes, as an unzip tool that knows no better leaves it, reads as
// the Chinese it is.
TEST(PackFolderPosix, SkipsAPipeAndReadsAGbkName) {
    quorvel::testing::TempFolder folder;
    ASSERT_EQ(::mkfifo((folder / "pipe.cur").c_str(), 0644), 0);
    std::ofstream(folder / "\xb9\xe2\xb1\xea.cur") << "gbk";
    auto pack = read_pack_source(folder.path());
    ASSERT_TRUE(pack) << pack.error().message;
    ASSERT_EQ(pack->files.size(), 1u);
    EXPECT_EQ(pack->files[0].path, "光标.cur");
    EXPECT_EQ(reason_for(*pack, "pipe.cur"), "命名管道，未读取");
}

TEST(PackFolderPosix, ListsWhatItMayNotRead) {
    if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
    quorvel::testing::TempFolder folder;
    std::ofstream(folder / "locked.cur") << "x";
    fs::create_directory(folder / "shut");
    std::ofstream(folder / "shut" / "inside.cur") << "y";
    fs::permissions(folder / "locked.cur", fs::perms::none);
    fs::permissions(folder / "shut", fs::perms::none);
    auto pack = read_pack_source(folder.path());
    fs::permissions(folder / "shut", fs::perms::owner_all);
    ASSERT_TRUE(pack) << pack.error().message;
    EXPECT_TRUE(pack->files.empty());
    EXPECT_EQ(reason_for(*pack, "locked.cur"), "无法读取");
    EXPECT_EQ(reason_for(*pack, "shut"), "无法打开此文件夹");
}

}  // namespace
