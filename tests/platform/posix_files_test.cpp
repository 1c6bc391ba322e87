// File safety that needs symbolic links, which Wine cannot create.

#include "platform/files.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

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
