// Behaviour both backends share, run natively and under Wine against the
// real operating system.

#include "platform/files.h"
#include "platform/platform.h"
#include "platform/utf8.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <thread>

namespace fs = std::filesystem;
using namespace quorvel::platform;
using namespace std::chrono_literals;
using quorvel::testing::TempFolder;

namespace {

// Looks beside the test's own executable, so both programs have to be in the same folder.
fs::path child_program() { return native().executable_path().parent_path() / CHILD_PROGRAM_NAME; }

std::string read_text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Polls every 20 ms and looks once more after the deadline, so a file that came during the last
// sleep still counts. It waits for the name only, not for the contents.
bool appears_within(const fs::path& path, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!fs::exists(path) && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(20ms);
    return fs::exists(path);
}

// Words that would change what a command does if anything parsed them.
const std::vector<std::string> TRICKY_WORDS{"two words", "a&b", "x|y", "<in>", "^caret", "$(echo no)", "中文"};

// The layout the child writes: a newline after each word, the last one included. Both sides use
// binary mode, so the comparison is exact on Windows too.
std::string as_lines(const std::vector<std::string>& words) {
    std::string text;
    for (const auto& word : words) text += word + "\n";
    return text;
}

}  // namespace

TEST(FileAttributes, DesktopIniGetsExactlyReadOnlyHiddenAndSystem) {
    TempFolder folder;
    const auto ini = folder / "desktop.ini";
    std::ofstream(ini) << "[.ShellClassInfo]\r\n";
    // The three bits are 1, 2 and 4, which add up to the 7 expected below.
    ASSERT_FALSE(native().set_file_attributes(ini, ATTRIBUTE_READONLY | ATTRIBUTE_HIDDEN | ATTRIBUTE_SYSTEM));
    const auto attributes = native().file_attributes(ini);
    ASSERT_TRUE(attributes);
    // Exactly these three on Windows and here; Wine adds the archive bit.
    EXPECT_EQ(*attributes & ~ATTRIBUTE_ARCHIVE, 7u);
    const std::vector<std::uint8_t> text{'x'};
    EXPECT_TRUE(write_file_atomically(ini, text)) << "a read-only file must be refused";

    // Taking bit 1 from 7 leaves 6, hidden and system, and those two do not stop the write that
    // follows.
    ASSERT_FALSE(native().set_file_attributes(ini, *attributes & ~ATTRIBUTE_READONLY));
    EXPECT_EQ(*native().file_attributes(ini) & ~ATTRIBUTE_ARCHIVE, 6u);
    EXPECT_FALSE(write_file_atomically(ini, text));
}

TEST(FileAttributes, AMissingPathIsAnError) {
    TempFolder folder;
    const auto read = native().file_attributes(folder / "absent");
    ASSERT_FALSE(read);
    // 2 is ERROR_FILE_NOT_FOUND on Windows and ENOENT on POSIX, so one number fits both backends.
    EXPECT_EQ(read.error().code, 2);
    EXPECT_TRUE(native().set_file_attributes(folder / "absent", ATTRIBUTE_HIDDEN));
}

TEST(LinkInfo, CountsEveryNameOfAFileAndFindsNoLinkInAPlainName) {
    TempFolder folder;
    const auto first = folder / "desktop.ini";
    std::ofstream(first) << "x";
    auto info = native().link_info(first);
    ASSERT_TRUE(info) << info.error().message;
    EXPECT_FALSE(info->symbolic);
    EXPECT_EQ(info->hard_links, 1u);

    // A hard link is a second name for the same file, so the count read through the first name
    // goes from 1 to 2.
    fs::create_hard_link(first, folder / "other.ini");
    info = native().link_info(first);
    ASSERT_TRUE(info);
    EXPECT_FALSE(info->symbolic);
    EXPECT_EQ(info->hard_links, 2u);

    info = native().link_info(folder.path());
    ASSERT_TRUE(info);
    EXPECT_FALSE(info->symbolic);
    const auto missing = native().link_info(folder / "absent");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().code, 2);
}

TEST(RunCommand, EndsWithTheProgramsStatusAndPassesEveryWordLiterally) {
    TempFolder folder;
    const auto out = folder / "words.txt";
    std::vector<std::string> arguments{"write", utf8_of(out)};
    arguments.insert(arguments.end(), TRICKY_WORDS.begin(), TRICKY_WORDS.end());
    const auto status = native().run_command(utf8_of(child_program()), arguments, 20s);
    ASSERT_TRUE(status) << status.error().message;
    EXPECT_EQ(*status, 0);
    EXPECT_EQ(read_text(out), as_lines(TRICKY_WORDS));

    // A status other than 0 is still a result and not an error: the child ran and answered 2 for a
    // mode it does not know.
    const auto unknown = native().run_command(utf8_of(child_program()), {"no-such-mode"}, 20s);
    ASSERT_TRUE(unknown);
    EXPECT_EQ(*unknown, 2);
}

TEST(RunCommand, IsKilledWhenTheLimitPasses) {
    TempFolder folder;
    const auto marker = folder / "still-running.txt";
    const auto started = std::chrono::steady_clock::now();
    // The child would create the marker after 1500 ms, but the limit ends it at 200 ms.
    const auto status = native().run_command(utf8_of(child_program()), {"sleep", "1500", utf8_of(marker)}, 200ms);
    EXPECT_FALSE(status);
    // Below the child's 1500 ms, so the call cannot have waited for the child to finish by itself.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 1200ms);
    // Even if the call returned at 200 ms, the watch lasts until 2700 ms, well past the moment a
    // surviving child would write.
    EXPECT_FALSE(appears_within(marker, 2500ms)) << "the command went on after its limit";
}

TEST(StartElevated, TheNewRunReceivesEveryArgumentIntact) {
    TempFolder folder;
    const auto out = folder / "arguments.txt";
    std::vector<std::string> arguments{"write", utf8_of(out)};
    arguments.insert(arguments.end(), TRICKY_WORDS.begin(), TRICKY_WORDS.end());
    // A quote inside a word and a backslash at its end are what Windows command-line quoting has
    // to escape with care.
    arguments.push_back("quote\"d");
    arguments.push_back("trailing\\");
    ASSERT_FALSE(native().start_elevated(child_program(), arguments));
    ASSERT_TRUE(appears_within(out, 20s));
    // The file appears when the child opens it, before its lines are in it; the pause gives the
    // child time to finish.
    std::this_thread::sleep_for(200ms);
    // The child does not write its mode or the file's path, so the first two arguments are left
    // out.
    EXPECT_EQ(read_text(out), as_lines(std::vector<std::string>(arguments.begin() + 2, arguments.end())));
}

TEST(ProcessArguments, AreTheListTheProcessWasStartedWith) {
    TempFolder folder;
    const auto out = folder / "own.txt";
    // Words that look like options must come through as well, in their place and order.
    std::vector<std::string> arguments{"own-arguments", utf8_of(out), "-style", "fusion", "x"};
    arguments.insert(arguments.end(), TRICKY_WORDS.begin(), TRICKY_WORDS.end());
    const auto status = native().run_command(utf8_of(child_program()), arguments, 20s);
    ASSERT_TRUE(status) << status.error().message;
    EXPECT_EQ(*status, 0);
    // The child leaves out only its own name, so the mode and the file's path belong to the
    // expected lines.
    EXPECT_EQ(read_text(out), as_lines(arguments));
}

// The restart's own step: the new run starts with every argument intact (on
// Windows the old run then exits; on POSIX it becomes the new run). The child
// is started as the elevated relaunch starts it: a command run is stopped
// with everything it started, the new run included.
TEST(ReplaceProcess, TheNewRunGetsEveryArgument) {
    TempFolder folder;
    const auto out = folder / "replaced.txt";
    // The child turns this into a "write" run with the same file, so only the tricky words end up
    // in it.
    std::vector<std::string> arguments{"replace", utf8_of(out)};
    arguments.insert(arguments.end(), TRICKY_WORDS.begin(), TRICKY_WORDS.end());
    ASSERT_FALSE(native().start_elevated(child_program(), arguments));
    ASSERT_TRUE(appears_within(out, 20s));
    // As above, the name can be there before the contents are.
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(read_text(out), as_lines(TRICKY_WORDS));
}

TEST(StartElevated, AMissingProgramIsAnError) {
    TempFolder folder;
    EXPECT_TRUE(native().start_elevated(folder / "absent-program", {}));
}

TEST(StandardFolders, TheTemporaryFolderIsNamedWithoutATrailingSeparator) {
    // Its name is shown to the user when it becomes the work directory.
    const fs::path temp = native().temp_dir();
    // std::filesystem gives an empty filename for a path that ends in a separator: "/tmp/" has
    // none, "/tmp" has "tmp".
    EXPECT_FALSE(temp.filename().empty()) << temp;
    EXPECT_TRUE(fs::is_directory(temp)) << temp;
}
