// File safety that needs symbolic links, which Wine cannot create, and the
// temporary folder as TMPDIR names it.

#include "platform/files.h"
#include "platform/platform.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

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
