// The browser's side of named schemes: applying a theme keeps the user's own
// scheme first and saves the theme as a scheme last, each reported in the
// one box; "恢复系统默认方案" puts the kept scheme back.

#include "platform/utf8.h"
#include "tests/themes/theme_fixture.h"
#include "themes/theme_browser.h"

#include <QLabel>
#include <QListWidget>

namespace {

using quorvel::platform::Error;

class NamedSchemeBrowser : public quorvel::testing::ThemeTest {
protected:
    NamedSchemeBrowser() {
        write_cursor(user_file("neon", "hand.cur"));
        window->show();
        browser = std::make_unique<quorvel::ThemeBrowser>(
            *window, quorvel::build_theme_catalogue({user_root, developer_folder}));
        browser->theme_list()->item(0)->setSelected(true);
        browser->show();
    }

    std::unique_ptr<quorvel::ThemeBrowser> browser;
};

}  // namespace

TEST_F(NamedSchemeBrowser, AppliedThemeIsKeptBeforeItsKindsAndSavedAsASchemeAfterThem) {
    os.scheme["Hand"] = "C:\\mine\\hand.cur";
    browser->apply_theme();
    ASSERT_EQ(dialogs.summary(), QStringList{QStringLiteral("information:成功")});
    const auto at = [this](const std::string& call) {
        return std::find(os.calls.begin(), os.calls.end(), call) - os.calls.begin();
    };
    const std::string hand = quorvel::platform::utf8_of(user_file("neon", "hand.cur"));
    EXPECT_LT(at("set_string Original\\Hand = C:\\mine\\hand.cur"), at("set_string Hand = " + hand));
    EXPECT_LT(at("set_string Hand = " + hand), at("set_expand_string Schemes\\neon = " + std::string(14, ',') + hand +
                                                  ",,"));
    EXPECT_LT(at("set_string  = neon"), static_cast<long>(os.calls.size()));
    EXPECT_EQ(os.calls.back(), "reload_system_cursors");
}

TEST_F(NamedSchemeBrowser, FailuresOfTheSchemeStepsAreReportedInTheOneBox) {
    const struct {
        const char* name;
        const char* refused;
        bool kinds_written;  // and the user's scheme kept whole
        QString detail;
    } cases[] = {
        {"the user's scheme cannot be kept", "Original\\Kept whole", false,
         QStringLiteral("原来的光标方案: 权限不足，需要管理员权限来修改注册表\n")},
        {"the theme cannot be saved as a scheme", "Schemes\\neon", true,
         QStringLiteral("光标方案: 权限不足，需要管理员权限来修改注册表\n")},
    };
    for (const auto& c : cases) {
        dialogs.shown.clear();
        os.scheme.clear();
        os.original_scheme.reset();
        os.refused_value = c.refused;
        ::testing::internal::CaptureStderr();
        browser->apply_theme();
        ::testing::internal::GetCapturedStderr();
        ASSERT_EQ(dialogs.summary(), QStringList{QStringLiteral("warning:失败")}) << c.name;
        EXPECT_EQ(dialogs.shown[0].text, QStringLiteral("光标主题应用失败。\n\n详细信息:\n") + c.detail) << c.name;
        EXPECT_EQ(os.scheme.contains("Hand"), c.kinds_written) << c.name;
        // Nothing half kept stays.
        EXPECT_EQ(os.original_scheme.has_value(), c.kinds_written) << c.name;
        EXPECT_EQ(window->status_label->text(), QStringLiteral("就绪"));
        EXPECT_TRUE(browser->isVisible());
    }
}

// A scheme holding only what got through would be chosen as if it were the
// theme; the kinds written stay, but no scheme is named after it.
TEST_F(NamedSchemeBrowser, AThemeNotWrittenWholeIsNeitherSavedNorChosenAsAScheme) {
    write_cursor(user_file("neon", "normal.cur"));
    os.set_string_errors["Arrow"] = {5, "Access is denied.", true};
    os.scheme[""] = "Windows Aero";
    quorvel::ThemeBrowser partly(*window, quorvel::build_theme_catalogue({user_root, developer_folder}));
    partly.theme_list()->item(0)->setSelected(true);
    ::testing::internal::CaptureStderr();
    partly.apply_theme();
    ::testing::internal::GetCapturedStderr();

    ASSERT_EQ(dialogs.summary(), QStringList{QStringLiteral("warning:失败")});
    EXPECT_EQ(dialogs.shown[0].text,
              QStringLiteral("光标主题应用失败。\n\n详细信息:\n常态光标: 权限不足，需要管理员权限来修改注册表\n"));
    EXPECT_EQ(os.scheme.at("Hand"), quorvel::platform::utf8_of(user_file("neon", "hand.cur")));
    EXPECT_TRUE(os.named_schemes.empty());
    EXPECT_EQ(os.scheme.at(""), "Windows Aero");
}

TEST_F(NamedSchemeBrowser, TheWayBackPutsTheUsersOwnSchemeBackAndSaysSo) {
    os.scheme = {{"", "Windows Aero"}, {"Hand", "C:\\mine\\hand.cur"}};
    browser->apply_theme();
    ASSERT_EQ(os.scheme.at(""), "neon");
    dialogs.shown.clear();

    browser->restore_original_scheme();

    ASSERT_EQ(dialogs.summary(), QStringList{QStringLiteral("information:成功")});
    EXPECT_EQ(dialogs.shown[0].text, QStringLiteral("系统默认方案恢复成功！"));
    EXPECT_EQ(dialogs.shown[0].parent, browser.get());
    EXPECT_EQ(os.scheme, (std::map<std::string, std::string>{{"", "Windows Aero"}, {"Hand", "C:\\mine\\hand.cur"}}));
    EXPECT_FALSE(os.original_scheme);
    EXPECT_EQ(window->status_label->text(), QStringLiteral("就绪"));

    // Nothing is kept now: the next time, the system's default scheme.
    dialogs.shown.clear();
    os.open_scheme_error = Error{5, "Access is denied.", true};
    ::testing::internal::CaptureStderr();
    browser->restore_original_scheme();
    ::testing::internal::GetCapturedStderr();
    ASSERT_EQ(dialogs.summary(), QStringList{QStringLiteral("warning:失败")});
    EXPECT_EQ(dialogs.shown[0].text,
              QStringLiteral("系统默认方案恢复失败。\n\n详细信息:\n权限不足，需要管理员权限来修改注册表\n"));
    EXPECT_EQ(window->status_label->text(), QStringLiteral("就绪"));
}

TEST_F(NamedSchemeBrowser, TheWayBackSaysWhichDesktopsGotTheirSettingsBackWhereTheDesktopTells) {
    os.scheme = {{"", "Windows Aero"}};
    browser->apply_theme();
    dialogs.shown.clear();
    os.change_note = "找到的桌面：XWayland、sway\n已恢复：X 显示的指针主题、sway 的座位指针";

    browser->restore_original_scheme();

    ASSERT_EQ(dialogs.summary(), QStringList{QStringLiteral("information:成功")});
    EXPECT_EQ(dialogs.shown[0].text,
              QStringLiteral("系统默认方案恢复成功！\n\n找到的桌面：XWayland、sway\n已恢复：X 显示的指针主题、sway 的座位指针"));
}

TEST_F(NamedSchemeBrowser, TheWayBackPassesTheElevationGateFirst) {
    os.elevated = false;
    browser->restore_original_scheme();  // answered No
    EXPECT_EQ(dialogs.summary(), (QStringList{QStringLiteral("question:权限不足"), QStringLiteral("warning:操作取消")}));
    EXPECT_EQ(dialogs.shown[0].text, QStringLiteral("恢复系统默认方案需要管理员权限，是否以管理员身份重新运行？"));
    EXPECT_EQ(dialogs.shown[1].text, QStringLiteral("没有管理员权限，无法恢复系统默认方案"));
    EXPECT_TRUE(os.changes().empty());
}
