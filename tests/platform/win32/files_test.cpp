// The Win32 file layer against the real system, run under Wine.

#include "platform/files.h"
#include "platform/platform.h"
#include "platform/utf8.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <thread>
#include <vector>
#include <windows.h>

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using quorvel::platform::write_file_atomically;
using quorvel::testing::TempFolder;
using quorvel::testing::names_in;

// "nul" names the null device in every folder, whatever its case or a
// trailing extension; such an output path is refused and nothing is left
// behind. A folder is refused as opening it for writing would be.
TEST(Win32WriteFileAtomically, RefusesADeviceNameAndAFolder) {
    TempFolder folder;
    fs::create_directory(folder / "inner");
    const struct {
        const char* name;
        const char* message;
    } cases[] = {{"nul", "Is a device, not a file"}, {"NUL", "Is a device, not a file"}, {"inner", nullptr}};
    const std::vector<std::uint8_t> bytes{'n', 'e', 'w'};
    for (const auto& c : cases) {
        const auto error = write_file_atomically(folder / c.name, bytes);
        ASSERT_TRUE(error) << c.name;
        if (c.message) {
            EXPECT_EQ(error->message, c.message) << c.name;
            EXPECT_FALSE(error->access_denied) << c.name;
        } else {
            EXPECT_TRUE(error->access_denied) << c.name;
        }
        EXPECT_EQ(names_in(folder.path()), std::vector<std::string>{"inner"}) << c.name;
    }
}

namespace {

// What a killed run of this program left: a part or a scratch file, hidden
// and system as the writers create theirs.
void leave_marked(const fs::path& path) {
    std::ofstream(path) << "left by a killed run";
    ASSERT_TRUE(SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) << path;
}

}  // namespace

// Parts a killed run left go with the next write into their folder; one that
// is still held open, one without the mark and one with only half of it
// stay. A write that leaves the folder alone removes nothing.
TEST(Win32WriteFileAtomically, ClearsOnlyItsOwnStalePartFiles) {
    TempFolder folder;
    const std::string part(quorvel::platform::PART_PREFIX);
    leave_marked(folder / (part + "1.part"));
    leave_marked(folder / (part + "2.part"));
    leave_marked(folder / "quorvel-3.part");
    std::ofstream(folder / (part + "4.part")) << "the user's";
    std::ofstream(folder / (part + "5.part")) << "the user's, hidden";
    SetFileAttributesW((folder / (part + "5.part")).c_str(), FILE_ATTRIBUTE_HIDDEN);
    HANDLE held = CreateFileW((folder / (part + "2.part")).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);

    const std::vector<std::uint8_t> bytes{'n', 'e', 'w'};
    ASSERT_FALSE(quorvel::platform::write_file_atomically_leaving_folder_alone(folder / "desktop.ini", bytes));
    EXPECT_TRUE(fs::exists(folder / (part + "1.part"))) << "a folder left alone keeps everything";
    ASSERT_FALSE(write_file_atomically(folder / "out.cur", bytes));
    CloseHandle(held);

    EXPECT_EQ(names_in(folder.path()), (std::vector<std::string>{"desktop.ini", "out.cur", "quorvel-3.part",
                                                                 part + "2.part", part + "4.part", part + "5.part"}));
    const DWORD written = GetFileAttributesW((folder / "out.cur").c_str());
    EXPECT_EQ(written & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM), 0u) << "the target carries no mark";
}

// A run killed while it holds a scratch file leaves it; the next tidying
// removes it, while it was held it stayed.
TEST(Win32ScratchFile, AKilledRunsScratchFileGoesWithTheNextTidying) {
    TempFolder folder;
    const auto child = quorvel::platform::native().executable_path().parent_path() / CHILD_PROGRAM_NAME;
    const std::string users = std::string(quorvel::platform::SCRATCH_PREFIX) + "1.cur";
    std::ofstream(folder / users) << "the user's";
    // While the child holds its file, a tidying beside it must leave it.
    std::vector<fs::path> left;
    bool stayed_while_held = false;
    std::thread watcher([&] {
        for (int wait = 0; wait < 2000 && left.empty(); ++wait) {
            std::this_thread::sleep_for(10ms);
            for (const auto& name : names_in(folder.path())) {
                std::error_code error;
                if (name != users && fs::file_size(folder / name, error) > 0) left.push_back(name);
            }
            if (!left.empty()) {
                quorvel::platform::remove_stale_scratch_files(folder.path());
                stayed_while_held = fs::exists(folder / left.front());
            }
        }
    });
    // Killed when the time limit passes, long before its minute is up.
    quorvel::platform::native().run_command(quorvel::platform::utf8_of(child),
                                            {"hold-scratch", quorvel::platform::utf8_of(folder.path())}, 8s);
    watcher.join();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_TRUE(stayed_while_held);
    EXPECT_TRUE(fs::exists(folder / left.front())) << "the killed run left it";
    quorvel::platform::remove_stale_scratch_files(folder.path());
    EXPECT_EQ(names_in(folder.path()), std::vector<std::string>{users});
}
