// The console program's commands: exports and imports from arguments, with
// the status a script reads and one line of reason on failure.

#include "engine/console/commands.h"

#include "formats/ani_writer.h"
#include "formats/cur_writer.h"
#include "platform/utf8.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>

namespace quorvel::testing {
namespace {

namespace fs = std::filesystem;
using platform::path_from_utf8;

// What one call leaves behind. The two streams are kept apart so that a test can require one of
// them to be empty.
struct Ran {
    int status;
    std::string out;
    std::string errors;
};

// Calls the command inside the test process. The sink and the error stream are new for each call,
// so no text carries over from an earlier one.
Ran run(const std::vector<fs::path>& arguments) {
    RecordingSink out;
    std::ostringstream errors;
    const int status = run_command(arguments, out, errors);
    return {status, out.text(), errors.str()};
}

// The framework builds this anew for each test, so every test gets its own folder holding one
// still and one animated cursor.
class Commands : public ::testing::Test {
protected:
    Commands() {
        fs::create_directories(theme_);
        // A hot spot other than 0,0 makes its loss on the way through an archive show up as a byte
        // difference.
        write_file_bytes(theme_ / "normal.cur", encode_cur(RgbaImage(32, 32, {1, 2, 3, 255}), 4, 5).bytes);
        const std::vector<std::vector<std::uint8_t>> frames{encode_cur(RgbaImage(32, 32, {7, 7, 7, 255}), 0, 0).bytes,
                                                            encode_cur(RgbaImage(32, 32, {8, 8, 8, 255}), 0, 0).bytes};
        write_file_bytes(theme_ / "wait.ani", encode_ani(frames, 6));
    }

    // Must stay above theme_: members are initialised in order of declaration, and theme_ is built
    // from this folder's path.
    TempFolder temp_;
    const fs::path theme_ = temp_ / path_from_utf8("蓝色 主题");
};

TEST_F(Commands, ExportedPackImportsBackByteForByte) {
    const fs::path zip = temp_ / path_from_utf8("导出.zip");
    const Ran exported = run({"export", "windows", theme_, zip});
    ASSERT_EQ(exported.status, COMMAND_DONE) << exported.errors;
    EXPECT_TRUE(exported.errors.empty());
    EXPECT_NE(exported.out.find("已导出: " + platform::utf8_of(zip)), std::string::npos) << exported.out;

    const fs::path themes = temp_ / "themes";
    const Ran imported = run({"import", zip, themes});
    ASSERT_EQ(imported.status, COMMAND_DONE) << imported.errors;
    // The folder comes back under the theme's own name, not under the archive's.
    const fs::path back = themes / path_from_utf8("蓝色 主题");
    for (const char* file : {"normal.cur", "wait.ani"}) EXPECT_EQ(file_bytes(back / file), file_bytes(theme_ / file)) << file;
}

TEST_F(Commands, ExportsAnXcursorTheme) {
    const fs::path tarball = temp_ / "out.tar.gz";
    const Ran exported = run({"export", "xcursor", theme_, tarball});
    ASSERT_EQ(exported.status, COMMAND_DONE) << exported.errors;
    const auto bytes = file_bytes(tarball);
    // Stops the test here if the file is shorter, since the next two lines index into it.
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes[0], 0x1F);  // gzip's magic
    EXPECT_EQ(bytes[1], 0x8B);
}

TEST_F(Commands, AFailureSaysWhyOnOneLineAndWritesNothing) {
    fs::create_directories(temp_ / "broken");
    // Two bytes that cannot be a cursor. The message has to name this file, not just the theme
    // folder.
    write_file_bytes(temp_ / "broken" / "hand.cur", {'n', 'o'});
    fs::create_directories(temp_ / "out");
    // A folder already sits where one case wants its archive. It must also be the only entry left
    // in "out" at the end.
    fs::create_directories(temp_ / "out" / "folder.zip");
    const struct {
        const char* label;
        std::vector<fs::path> arguments;
        const char* reason;
    } cases[] = {
        {"missing theme", {"export", "windows", temp_ / "none", temp_ / "out" / "a.zip"}, "不是光标主题文件夹"},
        {"broken cursor", {"export", "xcursor", temp_ / "broken", temp_ / "out" / "a.tar.gz"}, "hand.cur"},
        {"target is a folder", {"export", "windows", theme_, temp_ / "out" / "folder.zip"}, "folder.zip"},
        {"missing pack", {"import", temp_ / "none.zip", temp_ / "themes"}, "none.zip"},
    };
    for (const auto& c : cases) {
        const Ran result = run(c.arguments);
        EXPECT_EQ(result.status, COMMAND_FAILED) << c.label;
        EXPECT_NE(result.errors.find(c.reason), std::string::npos) << c.label << ": " << result.errors;
        // Has to come before the next check: on empty text, find gives npos and size() - 1 wraps
        // round to the same value, so that check would pass.
        ASSERT_FALSE(result.errors.empty()) << c.label;
        // The first line feed is also the last character, so there is exactly one line: "ab\n"
        // gives 2 on both sides.
        EXPECT_EQ(result.errors.find('\n'), result.errors.size() - 1) << c.label << ": " << result.errors;
    }
    // Looked at once after all the cases, so a partly written archive from one of them would show
    // here.
    EXPECT_EQ(names_in(temp_ / "out"), std::vector<std::string>{"folder.zip"});
    EXPECT_FALSE(fs::exists(temp_ / "themes"));
}

TEST(CommandUsage, ArgumentsThatNameNoCommandGetTheUsageAndStatus2) {
    // Too few arguments, too many, an unknown word or format, and an option in the wrong case.
    // Each list has at least one entry, which front() below relies on.
    const std::vector<std::vector<fs::path>> cases{
        {"frobnicate"}, {"export"}, {"export", "windows", "a"}, {"export", "mac", "a", "b.zip"},
        {"export", "windows", "a", "b.zip", "c"}, {"import"}, {"import", "a", "b", "c"}, {"--help", "x"}, {"--HELP"}};
    for (const auto& arguments : cases) {
        const Ran result = run(arguments);
        EXPECT_EQ(result.status, COMMAND_USAGE) << arguments.front();
        EXPECT_NE(result.errors.find("用法:"), std::string::npos);
        EXPECT_TRUE(result.out.empty());
    }
    // Help that was asked for is a success, so its text goes to the output and not to the errors.
    const Ran help = run({"--help"});
    EXPECT_EQ(help.status, COMMAND_DONE);
    EXPECT_NE(help.out.find("quorvel-engine export windows THEME_DIR OUT.zip"), std::string::npos);
    EXPECT_TRUE(help.errors.empty());
}

}  // namespace
}  // namespace quorvel::testing
