// The program itself, on the POSIX stand-in: what a user at a terminal sees.

#include "platform/utf8.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sys/wait.h>

using quorvel::platform::utf8_of;

namespace {

std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

TEST(ConsoleProgram, ReadsATypedNonAsciiPathIntactAndEndsWithItsStatus) {
    quorvel::testing::TempFolder folder;
    const auto input = folder / "input.txt";
    const auto output = folder / "output.txt";
    std::ofstream(input) << "1\r\n" << utf8_of(folder / "我的 光标.cur") << "\r\n";
    const std::string command = std::string("XDG_STATE_HOME='") + utf8_of(folder.path()) + "' '" + CONSOLE_PROGRAM +
                                "' < '" + utf8_of(input) + "' > '" + utf8_of(output) + "' 2>/dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0);
    EXPECT_NE(read_file(output).find("光标文件不存在: " + utf8_of(folder / "我的 光标.cur") + "\n光标设置失败。\n"),
              std::string::npos);

    std::ofstream(input, std::ios::trunc) << "3\n";
    EXPECT_EQ(WEXITSTATUS(std::system(command.c_str())), 1);
}
