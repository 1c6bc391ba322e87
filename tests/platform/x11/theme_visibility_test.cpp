// The theme a reload installs is where the installed libXcursor looks: a
// program started afterwards shows the scheme's cursors, and a theme that
// libXcursor would not find fails the reload before anything selects it.

#include "tests/platform/x11/fresh_client.h"

#include "engine/cursor_kinds.h"
#include "engine/cursor_scheme.h"
#include "engine/diagnostics.h"
#include "platform/x11/connection.h"
#include "platform/x11/settings_text.h"
#include "platform/x11/theme.h"

#include <cstdlib>
#include <fstream>

namespace quorvel::testing {
namespace {

namespace fs = std::filesystem;

struct Selection {
    const char* name;
    std::vector<std::pair<std::string, std::string>> environment;
};

class FreshClientTest : public DesktopTest, public ::testing::WithParamInterface<Selection> {};

TEST_P(FreshClientTest, ProgramStartedAfterTheReloadShowsTheSchemesCursors) {
    // The client's size, the screen's 240 pixels over 48, is nearest the
    // theme's smallest size, 24: images of that size are shown as they are.
    const RgbaImage arrow = marked_image(24, {10, 200, 30, 255});
    const RgbaImage hand = marked_image(24, {200, 10, 30, 255});
    auto scheme = desktop().open_cursor_scheme();
    ASSERT_TRUE(scheme);
    ASSERT_FALSE((*scheme)->set_string("Arrow", write_cur("arrow.cur", arrow, 3, 4).string()));
    ASSERT_FALSE((*scheme)->set_string("Hand", write_cur("hand.cur", hand, 5, 6).string()));
    ASSERT_FALSE(desktop().reload_system_cursors());

    const struct {
        const char* name;
        const RgbaImage& image;
        int hot_x, hot_y;
    } expected[] = {{"left_ptr", arrow, 3, 4}, {"default", arrow, 3, 4}, {"pointer", hand, 5, 6}};
    for (const auto& cursor : expected) {
        const auto shown = fresh_client_cursor(cursor.name, GetParam().environment);
        ASSERT_TRUE(shown) << cursor.name;
        EXPECT_EQ(shown->width, 24) << cursor.name;
        EXPECT_EQ(shown->hot_x, cursor.hot_x) << cursor.name;
        EXPECT_EQ(shown->hot_y, cursor.hot_y) << cursor.name;
        EXPECT_EQ(shown->argb, x_pixels(cursor.image)) << cursor.name;
    }
}

// A program takes its theme from XCURSOR_THEME, else from Xcursor.theme in
// the display's resources, else the "default" theme, ~/.icons/default.
INSTANTIATE_TEST_SUITE_P(Selections, FreshClientTest,
                         ::testing::Values(Selection{"ThroughTheResources", {}},
                                           Selection{"ThroughTheDefaultTheme", {{"XCURSOR_THEME", "default"}}}),
                         [](const auto& info) { return std::string(info.param.name); });

using ThemeVisibilityTest = DesktopTest;

TEST_F(ThemeVisibilityTest, ThemeThatLibXcursorDoesNotFindFailsTheReloadAndIsNotSelected) {
    // This process's libXcursor took its search path when the fixture's
    // client loaded its first cursor, with no XCURSOR_PATH set: a folder
    // named now is one it never searches, as a libXcursor built to search
    // elsewhere would not.
    ::setenv("XCURSOR_PATH", (home() / "elsewhere").c_str(), 1);
    const PointerImage before = pointer_image();
    DiagnosticCapture lines;

    EXPECT_FALSE(set_permanent_cursor(write_cur("arrow.cur", marked_image(32, {1, 2, 3, 255}), 0, 0), OCR_NORMAL));
    EXPECT_NE(lines.text().find("注册表设置成功，但系统通知失败"), std::string::npos) << lines.text();
    EXPECT_TRUE(fs::is_regular_file(home() / "elsewhere/Quorvel/cursors/left_ptr"));
    EXPECT_FALSE(fs::exists(home() / ".icons"));
    auto connection = platform::x11::Connection::open(server_.name());
    EXPECT_EQ(platform::x11::resource_value(connection->resources(), "Xcursor.theme"), std::nullopt);
    EXPECT_EQ(pointer_image(), before);
}

struct SearchPath {
    const char* name;
    const char* variable;  // XCURSOR_PATH, null for unset
    const char* expected;  // "~" for the home folder
};

class IconsFolderTest : public ::testing::TestWithParam<SearchPath> {
protected:
    TempFolder home_;
};

TEST_P(IconsFolderTest, IsTheFirstFolderLibXcursorSearchesThatMayBeWritten) {
    ::setenv("HOME", home_.path().c_str(), 1);
    std::ofstream(home_ / "file") << "not a folder";
    if (GetParam().variable) {
        ::setenv("XCURSOR_PATH", GetParam().variable, 1);
    } else {
        ::unsetenv("XCURSOR_PATH");
    }
    const std::string_view expected = GetParam().expected;
    const fs::path folder = expected == "~"            ? home_.path()
                            : expected.starts_with("~/") ? home_ / expected.substr(2)
                                                         : fs::path(expected);
    EXPECT_EQ(platform::x11::icons_folder(), folder);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IconsFolderTest,
    ::testing::Values(SearchPath{"Unset", nullptr, "~/.icons"}, SearchPath{"Empty", "", "~/.icons"},
                      SearchPath{"FirstEntry", "~/mine:~/.icons", "~/mine"},
                      SearchPath{"FolderStillToBeMade", "~/a/b/icons:~/.icons", "~/a/b/icons"},
                      SearchPath{"UnderAFileSkipped", "~/file/icons::~/.local/share/icons", "~/.local/share/icons"},
                      SearchPath{"RelativeSkipped", "icons:~", "~"},
                      SearchPath{"NoneMayBeWritten", "~/file/a:~/file/b", "~/file/a"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quorvel::testing
