// File safety that needs symbolic links, which Wine cannot create, and the
// temporary folder as TMPDIR names it.

#include "platform/files.h"
#include "platform/platform.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <sys/file.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using quorvel::platform::probe_write;
using quorvel::testing::TempFolder;

TEST(ProbeWrite, NeverFollowsASymbolicLink) {
    TempFolder folder;
    const auto victim = folder / "victim.txt";
    std::ofstream(victim) << "precious";
    fs::create_symlink(victim, folder / "test_write.txt");
    EXPECT_TRUE(probe_write(folder / "test_write.txt", "test"));
    std::ifstream in(victim);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "precious");
}

TEST(TemporaryFolder, ATrailingSeparatorInTmpdirIsDropped) {
    TempFolder folder;
    const char* saved = std::getenv("TMPDIR");
    const std::string saved_value = saved ? saved : "";
    for (const std::string suffix : {"/", "//"}) {
        ::setenv("TMPDIR", (folder.path().string() + suffix).c_str(), 1);
        EXPECT_EQ(quorvel::platform::native().temp_dir(), folder.path()) << suffix;
    }
    if (saved) {
        ::setenv("TMPDIR", saved_value.c_str(), 1);
    } else {
        ::unsetenv("TMPDIR");
    }
}

namespace {

std::vector<std::string> names_in(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string text_of(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

// Part files this program left when it was killed go with the next write into
// their folder; a part another writer still holds, a link, and names that
// are not this program's stay.
TEST(WriteFileAtomically, ClearsOnlyItsOwnStalePartFiles) {
    TempFolder folder;
    std::ofstream(folder / "quorvel-Ab3xYz.part") << "left by a killed run";
    std::ofstream(folder / "quorvel-notes.part") << "not ours";
    std::ofstream(folder / "quorvel-held01.part") << "being written";
    fs::create_symlink(folder / "quorvel-held01.part", folder / "quorvel-link01.part");
    const int held = ::open((folder / "quorvel-held01.part").c_str(), O_RDONLY);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    const std::vector<std::uint8_t> bytes{'n', 'e', 'w'};
    ASSERT_FALSE(quorvel::platform::write_file_atomically(folder / "out.cur", bytes));
    ::close(held);

    EXPECT_EQ(names_in(folder.path()), (std::vector<std::string>{"out.cur", "quorvel-held01.part", "quorvel-link01.part",
                                                          "quorvel-notes.part"}));
}

// Runs killed at any moment of a write: the target holds the old bytes or the
// new ones, never a mixture, and nothing the runs left survives the next write.
TEST(WriteFileAtomically, AKilledWriteNeverTearsTheTargetOrLeavesItsPart) {
    TempFolder folder;
    const auto target = folder / "big.ani";
    const std::string old_text = "old";
    std::ofstream(target) << old_text;
    const std::vector<std::uint8_t> big(32u << 20, 'n');
    for (int round = 0; round < 8; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            quorvel::platform::write_file_atomically(target, big);
            ::_exit(0);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(3 * round));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        const auto size = fs::file_size(target);
        EXPECT_TRUE(size == old_text.size() || size == big.size()) << size;
    }
    const std::vector<std::uint8_t> last{'e', 'n', 'd'};
    ASSERT_FALSE(quorvel::platform::write_file_atomically(target, last));
    EXPECT_EQ(names_in(folder.path()), std::vector<std::string>{"big.ani"});
    EXPECT_EQ(text_of(target), "end");
}
