// The program itself, on the POSIX stand-in: what a user at a terminal sees.

#include "formats/cur_writer.h"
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

// Paths as the bytes Linux hands over, not UTF-8: the theme, the archive and
// the status a script reads.
TEST(ConsoleProgram, ExportsFromAndToPathsThatAreNotUtf8) {
    quorvel::testing::TempFolder folder;
    const std::string theme = utf8_of(folder.path()) + "/th\xE8me \xFF";
    std::filesystem::create_directories(theme);
    quorvel::testing::write_file_bytes(theme + "/normal.cur",
                                       quorvel::encode_cur(quorvel::RgbaImage(32, 32, {1, 2, 3, 255}), 0, 0).bytes);
    const std::string out = utf8_of(folder.path()) + "/\xFE out.zip";
    const auto run = [&](const std::string& arguments) {
        const std::string command = std::string("'") + CONSOLE_PROGRAM + "' " + arguments + " >/dev/null 2>&1";
        return WEXITSTATUS(std::system(command.c_str()));
    };
    EXPECT_EQ(run("export windows '" + theme + "' '" + out + "'"), 0);
    EXPECT_TRUE(std::filesystem::is_regular_file(out));
    EXPECT_EQ(run("import '" + out + "' '" + utf8_of(folder / "themes") + "'"), 0);
    EXPECT_EQ(quorvel::testing::names_in(folder / "themes").size(), 1u);
    EXPECT_EQ(run("export windows '" + theme + "'"), 2);
    EXPECT_EQ(run("export windows '" + theme + "/missing' '" + out + ".zip'"), 1);
    EXPECT_FALSE(std::filesystem::exists(out + ".zip"));
}
