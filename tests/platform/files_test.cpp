#include "platform/files.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using quorvel::platform::create_temp_file;
using quorvel::platform::probe_write;
using quorvel::platform::write_file_atomically;
using quorvel::testing::TempFolder;

namespace {

std::string read_text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::vector<std::uint8_t> bytes_of(const std::string& text) { return {text.begin(), text.end()}; }

std::vector<fs::path> entries(const fs::path& folder) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder)) found.push_back(entry.path().filename());
    return found;
}

}  // namespace

TEST(AtomicWrite, CreatesAndReplacesWholeFilesLeavingNoTemporaryBehind) {
    TempFolder folder;
    const auto target = folder / "out.cur";
    ASSERT_FALSE(write_file_atomically(target, bytes_of("first version")));
    ASSERT_FALSE(write_file_atomically(target, bytes_of("second")));
    EXPECT_EQ(read_text(target), "second");
    EXPECT_EQ(entries(folder.path()), std::vector<fs::path>{"out.cur"});
}

TEST(AtomicWrite, ClearsAPartFileAKilledRunLeftInTheFolder) {
    TempFolder folder;
    std::ofstream(folder / "quorvel-123456.part") << "half a cursor";
    ASSERT_FALSE(write_file_atomically(folder / "out.cur", bytes_of("whole")));
    EXPECT_EQ(entries(folder.path()), std::vector<fs::path>{"out.cur"});
}

TEST(AtomicWrite, RefusesReadOnlyTargetAndKeepsIt) {
    TempFolder folder;
    const auto target = folder / "locked.ico";
    std::ofstream(target) << "keep me";
    fs::permissions(target, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const auto error = write_file_atomically(target, bytes_of("new"));
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->access_denied);
    EXPECT_EQ(read_text(target), "keep me");
    EXPECT_EQ(entries(folder.path()).size(), 1u);
}

TEST(AtomicWrite, MissingFolderFailsWithoutCreatingAnything) {
    TempFolder folder;
    const auto error = write_file_atomically(folder / "absent" / "x.cur", bytes_of("x"));
    ASSERT_TRUE(error);
    EXPECT_FALSE(error->message.empty());
    EXPECT_FALSE(fs::exists(folder / "absent"));
}

TEST(ProbeWrite, WritesAndRemovesTheProbe) {
    TempFolder folder;
    EXPECT_FALSE(probe_write(folder / ".test_write_permission", "test"));
    EXPECT_TRUE(entries(folder.path()).empty());
}

TEST(ProbeWrite, ReportsAMissingFolder) {
    TempFolder folder;
    const auto error = probe_write(folder / "gone" / "test_write.txt", "test");
    ASSERT_TRUE(error);
    EXPECT_FALSE(error->access_denied);
}

TEST(TempFile, EachCallReservesANewNameWithTheSuffix) {
    TempFolder folder;
    const auto first = create_temp_file(folder.path(), ".png");
    const auto second = create_temp_file(folder.path(), ".png");
    ASSERT_FALSE(first.error);
    ASSERT_FALSE(second.error);
    EXPECT_NE(first.path, second.path);
    EXPECT_EQ(first.path.extension(), ".png");
    EXPECT_TRUE(fs::exists(first.path));
}
