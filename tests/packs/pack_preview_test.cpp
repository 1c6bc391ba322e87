// A pack's preview is checked with the theme studio's checks.

#include "engine/packs/pack_preview.h"
#include "engine/cursor_kinds.h"
#include "tests/studio/cursor_fixtures.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace quorvel::packs {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes as they are; in text mode Windows would put a 0x0D before each 0x0A
// and so damage the cursor.
void write(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

TEST(PackPreview, ListsWhatTheThemeChecksFindInTheRolesAndTheEmptyRoles) {
    testing::TempFolder folder;
    fs::create_directories(folder / "Pack");
    // The arrow's hot spot jumps from 1/32 of the width to 22/48 and 30/64, about 3% against 47%,
    // while the hand's stays near 16%, so the arrow alone should be reported.
    write(folder / "Pack" / "normal.cur", testing::cur_of({{32, 32, 1, 1}, {48, 48, 22, 22}, {64, 64, 30, 30}}));
    write(folder / "Pack" / "hand.cur", testing::cur_of({{32, 32, 5, 1}, {48, 48, 8, 2}, {64, 64, 10, 2}}));
    const auto preview = prepare_pack_preview(folder / "Pack", 32);
    ASSERT_TRUE(preview && *preview);
    const auto& problems = (**preview).problems;
    // One disagreement plus a problem for each kind without a file: with 17 kinds, 1 + 17 - 2 =
    // 16.
    ASSERT_EQ(problems.size(), 1u + CURSOR_KINDS.size() - 2);
    EXPECT_EQ(problems.front().kind, ProblemKind::hot_spots_disagree);
    EXPECT_EQ(problems.front().role, OCR_NORMAL);
    for (std::size_t i = 1; i < problems.size(); ++i) {
        EXPECT_EQ(problems[i].kind, ProblemKind::empty_role);
        EXPECT_NE(problems[i].role, OCR_HAND);
    }
}

}  // namespace
}  // namespace quorvel::packs
