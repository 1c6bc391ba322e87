// What the X11 backend refuses, and that a refusal changes nothing: bad
// files, ids that are no system cursor, and a display that goes away.

#include "tests/platform/x11/desktop_fixture.h"

#include "engine/cursor_kinds.h"
#include "formats/cur_writer.h"
#include "platform/x11/theme.h"

#include <cerrno>
#include <fstream>
#include <functional>
#include <sys/stat.h>

namespace quorvel::testing {
namespace {

namespace fs = std::filesystem;
using RefusalTest = DesktopTest;

// The stream is a temporary, so the file is flushed and closed at the end of the statement, before
// the caller gets the path.
fs::path written(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                 static_cast<std::streamsize>(bytes.size()));
    return path;
}

struct BadFile {
    const char* name;
    // Called from the test body, so the file is made in that test's own home and not when the
    // cases are registered.
    std::function<fs::path(const fs::path& home)> make;
    int code;  // as the Windows loader gives it
};

class BadFileTest : public DesktopTest, public ::testing::WithParamInterface<BadFile> {};

// Each case makes its file, tries to load it and compares only the error code. A missing file
// gives 2 and a missing folder 3, while a file that is there but holds no usable cursor gives 0.
TEST_P(BadFileTest, LoadFailsWithTheLoadersCode) {
    const auto loaded = desktop().load_cursor_file(GetParam().make(home()));
    ASSERT_FALSE(loaded);
    EXPECT_EQ(loaded.error().code, GetParam().code);
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadFileTest,
    ::testing::Values(BadFile{"Missing", [](const fs::path& home) { return home / "none.cur"; }, 2},
                      BadFile{"MissingFolder", [](const fs::path& home) { return home / "no" / "none.cur"; }, 3},
                      BadFile{"Folder",
                              [](const fs::path& home) {
                                  fs::create_directory(home / "folder.cur");
                                  return home / "folder.cur";
                              },
                              5},
                      BadFile{"Empty", [](const fs::path& home) { return written(home / "empty.cur", {}); }, 1006},
                      BadFile{"Garbage",
                              [](const fs::path& home) {
                                  return written(home / "garbage.cur", std::vector<std::uint8_t>(300, 0x5a));
                              },
                              0},
                      BadFile{"Pipe",
                              [](const fs::path& home) {
                                  ::mkfifo((home / "pipe.cur").c_str(), 0600);
                                  // Opening a pipe that nobody writes to normally waits for a
                                  // writer, so a loader that simply opened it would hang here.
                                  return home / "pipe.cur";
                              },
                              0},
                      BadFile{"LinkToDevice",
                              [](const fs::path& home) {
                                  // The device never reaches an end, so reading the link until the
                                  // end of the file would not finish.
                                  fs::create_symlink("/dev/zero", home / "zero.cur");
                                  return home / "zero.cur";
                              },
                              0},
                      BadFile{"Truncated",
                              [](const fs::path& home) {
                                  auto bytes = encode_cur(marked_image(32, {0, 0, 255, 255}), 0, 0).bytes;
                                  // The first half of a valid file: it begins as a cursor should
                                  // and then breaks off.
                                  bytes.resize(bytes.size() / 2);
                                  return written(home / "truncated.cur", bytes);
                              },
                              0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RefusalTest, IdThatIsNoSystemCursorIsRefusedAndNothingChanges) {
    const PointerImage before = pointer_image();
    auto loaded = desktop().load_cursor_file(write_cur("a.cur", marked_image(32, {9, 9, 9, 255}), 0, 0));
    ASSERT_TRUE(loaded);
    const auto refused = desktop().replace_system_cursor(*loaded, 12345);
    // replace_system_cursor() returns the error itself, so a true result means refusal, the
    // reverse of load_cursor_file().
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->code, 87);
    EXPECT_EQ(pointer_image(), before);
    desktop().destroy_cursor(*loaded);
    // OCR_NORMAL is an accepted id, so this code comes from the destroyed cursor and differs from
    // the 87 given for a bad id.
    EXPECT_EQ(desktop().replace_system_cursor(*loaded, OCR_NORMAL)->code, 1402);
}

TEST_F(RefusalTest, DisplayThatGoesAwayGivesErrorsAndWritesNoTheme) {
    // Loaded while the display still answers, so the later failure to replace comes from the lost
    // connection and not from a bad cursor.
    auto loaded = desktop().load_cursor_file(write_cur("a.cur", marked_image(32, {9, 9, 9, 255}), 0, 0));
    ASSERT_TRUE(loaded);
    auto scheme = desktop().open_cursor_scheme();
    ASSERT_TRUE(scheme);
    // Gives the scheme an arrow of its own, so the reload below has a cursor to put in a theme if
    // it wrongly went on without a display.
    ASSERT_FALSE((*scheme)->set_string("Arrow", write_cur("b.cur", marked_image(32, {1, 2, 3, 255}), 0, 0).string()));

    // The test's own client would end the process with the server, as
    // Xlib's clients do; only the backend's connection has to survive.
    XCloseDisplay(client_);
    // Cleared so that no pointer to the closed display stays in the fixture.
    client_ = nullptr;
    server_.kill();
    const auto replaced = desktop().replace_system_cursor(*loaded, OCR_NORMAL);
    ASSERT_TRUE(replaced);
    EXPECT_EQ(replaced->code, ENOTCONN);
    const auto reloaded = desktop().reload_system_cursors();
    ASSERT_TRUE(reloaded);
    EXPECT_EQ(reloaded->code, ENOTCONN);
    EXPECT_EQ(desktop().load_cursor_file(home() / "a.cur").error().code, ENOTCONN);
    // Neither the theme nor the folder above it may be left behind by the calls that failed.
    EXPECT_FALSE(fs::exists(platform::x11::icons_folder()));
    EXPECT_FALSE(fs::exists(home() / ".icons"));
}

}  // namespace
}  // namespace quorvel::testing
