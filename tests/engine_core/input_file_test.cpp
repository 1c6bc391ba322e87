// What a caller learns when a file it is handed cannot be read: the kind
// decides, the text only explains.

#include "engine/input_file.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace fs = std::filesystem;
using quorvel::FailureKind;

TEST(InputFile, ARefusalSaysOfWhatKindItIs) {
    quorvel::testing::TempFolder folder;
    // One byte past the limit: the limit in the table is 2u << 20 = 2097152 bytes and this file
    // has 2097153. The refusal names the limit, 2 MB, and not the file's own size.
    std::ofstream(folder / "two MB.bin", std::ios::binary) << std::string((2u << 20) + 1, 'x');
    std::ofstream(folder / "small.bin", std::ios::binary) << "abc";
    fs::create_directory(folder / "a folder");
    const struct {
        const char* name;
        fs::path path;
        std::uintmax_t max_bytes;
        FailureKind kind;
        const char* text;
    } cases[] = {
        {"missing", folder / "missing.bin", 100, FailureKind::not_found, "File not found"},
        {"in a missing folder", folder / "nowhere" / "x.bin", 100, FailureKind::not_found, "File not found"},
        {"a folder", folder / "a folder", 100, FailureKind::unsupported, "it is a folder, not a file"},
        {"past the limit", folder / "two MB.bin", 2u << 20, FailureKind::too_large, "the file is larger than 2 MB"},
    };
    for (const auto& c : cases) {
        const quorvel::InputFile read = quorvel::read_input_file(c.path, c.max_bytes);
        // Stops here when a read succeeds, since failure() in the next lines has a meaning only
        // for a refused read.
        ASSERT_FALSE(read.ok()) << c.name;
        EXPECT_EQ(read.failure().kind, c.kind) << c.name;
        EXPECT_EQ(read.failure().text, c.text) << c.name;
    }
    // The limit is inclusive: three bytes with a limit of 3 are still read whole. Together with
    // the file one byte too long above, this pins both sides of the boundary.
    const quorvel::InputFile read = quorvel::read_input_file(folder / "small.bin", 3);
    ASSERT_TRUE(read.ok()) << read.failure().text;
    EXPECT_EQ(*read, (std::vector<std::uint8_t>{'a', 'b', 'c'}));
}
