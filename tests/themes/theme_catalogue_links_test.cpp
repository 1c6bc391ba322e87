// Symbolic links in the themes folder, which Windows' C++ library here cannot
// make: an entry that cannot be examined is no theme, and the rest still are.

#include "platform/utf8.h"
#include "tests/support/temp_folder.h"
#include "themes/theme_catalogue.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <sstream>

namespace fs = std::filesystem;

TEST(CatalogueWithLinks, SkipsEntriesThatCannotBeExaminedAndSaysSo) {
    quorvel::testing::TempFolder root;
    const quorvel::ThemePlaces places{root / "CursorThemes", root / "kaifaze_zhuti"};
    fs::create_directories(places.user_root / "neon");
    std::ofstream(places.user_root / "neon" / "hand.cur") << "x";
    fs::create_symlink("loop", places.user_root / "loop");
    fs::create_symlink(root / "gone", places.user_root / "dangling");
    std::ostringstream lines;
    std::streambuf* const saved = std::cout.rdbuf(lines.rdbuf());
    const quorvel::ThemeCatalogue themes = quorvel::build_theme_catalogue(places);
    std::cout.rdbuf(saved);

    ASSERT_EQ(themes.size(), 1u);
    EXPECT_NE(themes.find("neon"), nullptr);
    const std::string text = lines.str();
    for (const char* name : {"loop", "dangling"}) {
        EXPECT_NE(text.find("跳过无法读取的条目 " + quorvel::platform::utf8_of(places.user_root / name) + ": "),
                  std::string::npos)
            << text;
    }
}
