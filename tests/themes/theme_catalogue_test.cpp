#include "themes/theme_catalogue.h"

#include "platform/utf8.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace fs = std::filesystem;
using quorvel::CursorFiles;
using quorvel::ThemeCatalogue;
using quorvel::testing::TempFolder;

namespace {

fs::path touch(const fs::path& file) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "x";
    return file;
}

fs::path utf8_path(const std::string& text) { return quorvel::platform::path_from_utf8(text); }

// The keys of a map, in its order.
template <typename Map>
std::vector<std::string> keys_of(const Map& map) {
    std::vector<std::string> keys;
    for (const auto& entry : map) keys.push_back(entry.first);
    return keys;
}

// The names in a folder, in the order the platform lists them.
std::vector<std::string> listing_of(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(quorvel::platform::utf8_of(entry.path().filename()));
    }
    return names;
}

}  // namespace

TEST(InsertionOrderedMap, KeepsTheFirstPlaceOfAKeyWhenItsValueIsReplaced) {
    quorvel::InsertionOrderedMap<std::string, int> map;
    map.insert_or_assign("hand", 1);
    map.insert_or_assign("arrow", 2);
    map.insert_or_assign("cross", 3);
    map.insert_or_assign("hand", 4);
    EXPECT_EQ(keys_of(map), (std::vector<std::string>{"hand", "arrow", "cross"}));
    EXPECT_EQ(*map.find("hand"), 4);
    EXPECT_EQ(map.find("Hand"), nullptr);
}

TEST(UserThemeFiles, TakesExactSuffixesAndPrefersCurThenAniThenPng) {
    TempFolder theme;
    for (const char* name : {"hand.png", "hand.cur", "ibeam.png", "Normal.cur", "wait.CUR", "cross.ani", "pin.png",
                             "pin.ani", "person.ani", "person.cur", "pen.Ani", "sizewe.png.cur", "help.cur",
                             "notes.txt", "arrow"}) {
        touch(theme / name);
    }
    // Whatever order the folder lists them in.
    const CursorFiles files = quorvel::user_theme_files(theme.path());
    ASSERT_EQ(files.size(), 8u);
    EXPECT_EQ(*files.find("hand"), theme / "hand.cur");
    EXPECT_EQ(*files.find("ibeam"), theme / "ibeam.png");
    EXPECT_EQ(*files.find("cross"), theme / "cross.ani");
    EXPECT_EQ(*files.find("pin"), theme / "pin.ani");
    EXPECT_EQ(*files.find("person"), theme / "person.cur");
    EXPECT_EQ(*files.find("Normal"), theme / "Normal.cur");  // case kept, so no "normal" kind
    EXPECT_EQ(*files.find("sizewe.png"), theme / "sizewe.png.cur");
    EXPECT_EQ(*files.find("help"), theme / "help.cur");
    EXPECT_FALSE(files.contains("wait"));
    EXPECT_FALSE(files.contains("pen"));
}

TEST(UserThemeFiles, KeysStandInListingOrderWithHandAtItsFirstFilesPlace) {
    TempFolder theme;
    for (const char* name : {"hand.png", "normal.cur", "hand.cur", "ibeam.png", "cross.cur"}) touch(theme / name);

    // Whatever order the platform lists them in, "hand" sits where the first
    // of its two files came.
    std::vector<std::string> expected;
    for (const std::string& name : listing_of(theme.path())) {
        const std::string key = name.substr(0, name.size() - 4);
        if (std::find(expected.begin(), expected.end(), key) == expected.end()) expected.push_back(key);
    }
    EXPECT_EQ(keys_of(quorvel::user_theme_files(theme.path())), expected);
}

TEST(DeveloperThemeFiles, MapsStemsToKeysAndPrefersCurOverAni) {
    TempFolder theme;
    for (const char* name : {"常态.cur", "手指形.cur", "等待.ani", "等待.cur", "应用启动.ani", "双向箭头右上左下.cur",
                             "帮助.cur", "hand.cur", "十字光标.png", "文本选择.CUR"}) {
        touch(theme / utf8_path(name));
    }
    const CursorFiles files = quorvel::developer_theme_files(theme.path());
    ASSERT_EQ(files.size(), 5u);
    EXPECT_EQ(*files.find("normal"), theme / utf8_path("常态.cur"));
    EXPECT_EQ(*files.find("hand"), theme / utf8_path("手指形.cur"));
    EXPECT_EQ(*files.find("wait"), theme / utf8_path("等待.cur"));
    EXPECT_EQ(*files.find("appstarting"), theme / utf8_path("应用启动.ani"));
    EXPECT_EQ(*files.find("sizensw"), theme / utf8_path("双向箭头右上左下.cur"));
}

class CatalogueTest : public ::testing::Test {
protected:
    TempFolder root;
    quorvel::ThemePlaces places{root / "CursorThemes", root / "kaifaze_zhuti"};
};

TEST_F(CatalogueTest, ListsEveryUserFolderInListingOrderThenTheDeveloperTheme) {
    touch(places.user_root / "neon_blue" / "hand.cur");
    fs::create_directories(places.user_root / "empty");
    touch(places.user_root / "loose.cur");  // a file in the root is no theme
    touch(places.user_root / utf8_path("火焰") / "normal.png");
    touch(places.developer_folder / utf8_path("手指形.cur"));

    const ThemeCatalogue themes = quorvel::build_theme_catalogue(places);
    std::vector<std::string> expected = listing_of(places.user_root);
    std::erase(expected, "loose.cur");
    expected.push_back(quorvel::DEVELOPER_THEME_NAME);
    EXPECT_EQ(keys_of(themes), expected);
    EXPECT_TRUE(themes.find("empty")->empty());
}

TEST_F(CatalogueTest, LeavesOutADeveloperFolderWithoutMatchingFiles) {
    fs::create_directories(places.user_root);
    touch(places.developer_folder / "hand.cur");
    EXPECT_TRUE(quorvel::build_theme_catalogue(places).empty());

    fs::remove_all(places.developer_folder);
    EXPECT_TRUE(quorvel::build_theme_catalogue(places).empty());
}

TEST_F(CatalogueTest, AUserFolderNamedLikeTheDeveloperThemeKeepsItsPlaceAndGetsTheDeveloperFiles) {
    touch(places.user_root / utf8_path(quorvel::DEVELOPER_THEME_NAME) / "hand.png");
    touch(places.user_root / "zz" / "hand.cur");
    touch(places.developer_folder / utf8_path("常态.cur"));

    const ThemeCatalogue themes = quorvel::build_theme_catalogue(places);
    const auto listed = listing_of(places.user_root);
    EXPECT_EQ(keys_of(themes), listed);
    const CursorFiles* developer = themes.find(quorvel::DEVELOPER_THEME_NAME);
    EXPECT_EQ(keys_of(*developer), std::vector<std::string>{"normal"});
}

TEST_F(CatalogueTest, ThrowsWhenTheRootIsAFile) {
    touch(places.user_root);
    EXPECT_THROW(quorvel::build_theme_catalogue(places), fs::filesystem_error);
}
