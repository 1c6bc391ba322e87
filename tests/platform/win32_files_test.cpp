// The Win32 file layer against the real system, run under Wine.

#include "platform/files.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>
#include <windows.h>

namespace fs = std::filesystem;
using quorvel::platform::write_file_atomically;
using quorvel::testing::TempFolder;

namespace {

std::vector<fs::path> names_in(const fs::path& folder) {
    std::vector<fs::path> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
    return names;
}

}  // namespace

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
        EXPECT_EQ(names_in(folder.path()), std::vector<fs::path>{"inner"}) << c.name;
    }
}
