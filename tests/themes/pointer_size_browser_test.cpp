// The pointer size in the theme browser: applied with the theme, in the
// reloads that write it, and put back with the user's scheme.

#include "app/pointer_size_choice.h"
#include "tests/themes/theme_fixture.h"
#include "themes/theme_browser.h"

#include <QComboBox>
#include <QListWidget>

#include <algorithm>

namespace {

using Type = quorvel::platform::RegistryValue::Type;

class PointerSizeBrowser : public quorvel::testing::ThemeTest {
protected:
    PointerSizeBrowser() {
        write_cursor(user_file("neon", "hand.cur"));
        window->show();
    }

    void open_browser() {
        browser = std::make_unique<quorvel::ThemeBrowser>(
            *window, quorvel::build_theme_catalogue({user_root, developer_folder}));
        browser->theme_list()->item(0)->setSelected(true);
        browser->show();
    }

    QComboBox* size_box() const { return browser->findChild<QComboBox*>("pointer_size_choice"); }
    void choose(const QString& size) const { size_box()->setCurrentIndex(size_box()->findText(size)); }

    long position(const std::string& call) const {
        return std::find(os.calls.begin(), os.calls.end(), call) - os.calls.begin();
    }
    long reloads() const { return std::count(os.calls.begin(), os.calls.end(), "reload_system_cursors"); }

    std::unique_ptr<quorvel::ThemeBrowser> browser;
};

}  // namespace

TEST_F(PointerSizeBrowser, TheSizeIsStoredBeforeTheThemeAndAppliedByItsOwnReloads) {
    open_browser();
    ASSERT_EQ(size_box()->currentText(), QStringLiteral("系统默认"));
    // Beside the buttons that apply.
    EXPECT_EQ(size_box()->parentWidget()->parentWidget(), browser.get());
    choose("64");

    browser->apply_theme();

    ASSERT_EQ(dialogs.summary(), QStringList{QStringLiteral("information:成功")});
    EXPECT_EQ(os.scheme.at("CursorBaseSize"), "64");
    EXPECT_EQ(os.scheme_types.at("CursorBaseSize"), Type::dword);
    EXPECT_LT(position("set_dword Original\\Kept whole = 1"), position("set_dword CursorBaseSize = 64"));
    EXPECT_LT(position("set_dword CursorBaseSize = 64"), position("reload_system_cursors"));
    // One for the hand, one for the saved scheme: none for the size alone.
    EXPECT_EQ(reloads(), 2);
}

TEST_F(PointerSizeBrowser, TheWayBackPutsTheUsersSizeBackAndShowsIt) {
    os.scheme["CursorBaseSize"] = "48";
    os.scheme_types["CursorBaseSize"] = Type::dword;
    open_browser();
    ASSERT_EQ(size_box()->currentText(), QStringLiteral("48"));
    choose("128");
    browser->apply_theme();
    ASSERT_EQ(os.scheme.at("CursorBaseSize"), "128");

    browser->restore_original_scheme();

    EXPECT_EQ(dialogs.summary().back(), QStringLiteral("information:成功"));
    EXPECT_EQ(os.scheme.at("CursorBaseSize"), "48");
    EXPECT_EQ(size_box()->currentText(), QStringLiteral("48"));
}

// The desktop's own size shows, goes unwritten with a theme that keeps it,
// and shows again after the way back, which has no size of its own to put.
TEST_F(PointerSizeBrowser, TheDesktopsOwnSizeIsShownAndLeftAsItIs) {
    os.desktop_size = 48;
    open_browser();
    ASSERT_EQ(size_box()->currentText(), QStringLiteral("48"));

    browser->apply_theme();

    ASSERT_EQ(dialogs.summary(), QStringList{QStringLiteral("information:成功")});
    EXPECT_FALSE(os.scheme.contains("CursorBaseSize"));
    EXPECT_TRUE(os.scheme.contains("Hand"));

    browser->restore_original_scheme();
    EXPECT_EQ(dialogs.summary().back(), QStringLiteral("information:成功"));
    EXPECT_FALSE(os.scheme.contains("CursorBaseSize"));
    EXPECT_EQ(size_box()->currentText(), QStringLiteral("48"));
}

TEST_F(PointerSizeBrowser, LeavingTheBrowserWritesNothing) {
    open_browser();
    choose("256");
    browser->reject();
    EXPECT_TRUE(os.changes().empty());
}

TEST_F(PointerSizeBrowser, ARefusedSizeHasItsOwnReportAndTheThemeStillApplies) {
    os.set_string_errors["CursorBaseSize"] = {5, "Access is denied.", true};
    open_browser();
    choose("96");

    ::testing::internal::CaptureStderr();
    browser->apply_theme();
    ::testing::internal::GetCapturedStderr();

    ASSERT_EQ(dialogs.summary(), (QStringList{QStringLiteral("warning:失败"), QStringLiteral("information:成功")}));
    EXPECT_EQ(dialogs.shown[0].text, QStringLiteral("指针大小设置失败。\n\n详细信息:\n权限不足，需要管理员权限来修改注册表\n"));
    EXPECT_EQ(dialogs.shown[0].parent, browser.get());
    EXPECT_FALSE(os.scheme.contains("CursorBaseSize"));
    EXPECT_TRUE(os.scheme.contains("Hand"));
}

// A theme none of whose kinds could be written reloads nothing of its own:
// the size is still applied.
TEST_F(PointerSizeBrowser, ASizeStoredWithAThemeThatWroteNothingIsReloadedAllTheSame) {
    os.set_string_errors["Hand"] = {5, "Access is denied.", true};
    open_browser();
    choose("48");

    ::testing::internal::CaptureStderr();
    browser->apply_theme();
    ::testing::internal::GetCapturedStderr();

    ASSERT_EQ(dialogs.summary(), QStringList{QStringLiteral("warning:失败")});
    EXPECT_EQ(os.scheme.at("CursorBaseSize"), "48");
    EXPECT_EQ(reloads(), 1);
    EXPECT_EQ(os.calls.back(), "reload_system_cursors");
}
