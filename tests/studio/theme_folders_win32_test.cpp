// A theme deleted on Windows goes to the Recycle Bin through the shell, or,
// on a drive without one, stays where it is until deleted for good.

#include "engine/studio/theme_model.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace quorvel::studio {
namespace {

namespace fs = std::filesystem;

TEST(ThemeFoldersWin32, ADeletedThemeLeavesItsPlaceOrStaysWholeWhenThereIsNoBin) {
    testing::TempFolder folder;
    const fs::path theme = folder / "theme";
    fs::create_directories(theme);
    std::ofstream(theme / "normal.cur") << "x";
    const auto deleted = delete_theme_folder(theme);
    if (deleted.ok()) {
        EXPECT_FALSE(fs::exists(theme));
    } else {
        EXPECT_EQ(deleted.failure().kind, FailureKind::unsupported) << deleted.failure().text;
        EXPECT_TRUE(fs::exists(theme / "normal.cur"));
        ASSERT_TRUE(delete_theme_folder_for_good(theme).ok());
        EXPECT_FALSE(fs::exists(theme));
    }
    const auto missing = delete_theme_folder(folder / "not-there");
    ASSERT_FALSE(missing.ok());
    EXPECT_NE(missing.failure().kind, FailureKind::unsupported);
}

}  // namespace
}  // namespace quorvel::studio
