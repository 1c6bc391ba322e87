#include "tests/cursor_tools/tool_window.h"
#include "tests/support/modal_driver.h"

#include <QRadioButton>
#include <gtest/gtest.h>

#include <fstream>

namespace fs = std::filesystem;
using quorvel::testing::click_button;
using quorvel::testing::ModalDriver;
using quorvel::testing::reject_dialog;
using quorvel::testing::text_of;
using quorvel::testing::ToolWindow;

namespace {

// Checks the radio button showing `label`, then presses "确定".
ModalDriver::Step choose(const QString& label) {
    return [label](QWidget& dialog) {
        for (auto* radio : dialog.findChildren<QRadioButton*>())
            if (radio->text() == label) radio->click();
        click_button(dialog, QStringLiteral("确定"));
    };
}

fs::path cursor_file(const ToolWindow& w, const char* name) {
    const fs::path path = w.root / name;
    std::ofstream(path) << "cursor bytes";
    return path;
}

}  // namespace

TEST(SetCustomCursor, ReplacesTheChosenKindWithTheChosenFile) {
    ToolWindow w;
    const fs::path file = cursor_file(w, "walk.ani");
    w.dialogs.chosen_paths = {text_of(file)};
    ModalDriver modal;
    modal.then(choose(QStringLiteral("双向箭头(水平)")));

    w.window->set_custom_cursor();

    // The pointer size was left as it was: nothing but the cursor changed.
    EXPECT_EQ(w.os.changes(), (std::vector<std::string>{"load_cursor_file " + file.string(), "replace_system_cursor 1 32644"}));
    ASSERT_EQ(w.dialogs.shown.size(), 2u);
    const auto& open = w.dialogs.shown[0];
    EXPECT_EQ(open.kind, "open");
    EXPECT_EQ(open.title, QStringLiteral("选择光标文件"));
    EXPECT_EQ(open.text, text_of(w.work_dir() / "Output"));
    EXPECT_EQ(open.filter, QStringLiteral("光标文件 (*.cur *.ani)"));
    EXPECT_EQ(open.parent, w.window.get());
    EXPECT_EQ(w.dialogs.summary(), (QStringList{"open:选择光标文件", "information:成功"}));
    EXPECT_EQ(w.dialogs.shown[1].text, QStringLiteral("双向箭头(水平)设置成功！"));
    EXPECT_EQ(w.dialogs.shown[1].parent, w.window.get());
    EXPECT_EQ(w.os.status_seen, QStringList{QStringLiteral("正在设置双向箭头(水平)...")});
    EXPECT_EQ(w.status(), QStringLiteral("就绪"));
    // The engine's lines for the call were captured, not written out.
    EXPECT_EQ(w.handler_console(), "");
}

TEST(SetCustomCursor, OkWithoutTouchingTheChoiceTakesTheNormalArrow) {
    ToolWindow w;
    w.dialogs.chosen_paths = {text_of(cursor_file(w, "arrow.cur"))};
    ModalDriver modal;
    modal.then([](QWidget& dialog) { click_button(dialog, QStringLiteral("确定")); });

    w.window->set_custom_cursor();

    ASSERT_EQ(w.os.changes().size(), 2u);
    EXPECT_EQ(w.os.changes()[1], "replace_system_cursor 1 32512");
    EXPECT_EQ(w.dialogs.shown.back().text, QStringLiteral("常态光标设置成功！"));
}

TEST(SetCustomCursor, AFileTheSystemCannotLoadShowsTheCapturedLinesExactly) {
    ToolWindow w;
    const fs::path file = cursor_file(w, "broken.cur");
    w.os.load_errors[file] = {13, "The data is invalid."};
    w.dialogs.chosen_paths = {text_of(file)};
    ModalDriver modal;
    modal.then(choose(QStringLiteral("常态光标")));

    w.window->set_custom_cursor();
    quorvel::diagnostic("a line after the capture");

    ASSERT_EQ(w.dialogs.summary(), (QStringList{"open:选择光标文件", "warning:失败"}));
    EXPECT_EQ(w.dialogs.shown[1].text,
              QStringLiteral("常态光标设置失败。\n\n详细信息:\n"
                             "加载光标文件失败，错误码: 13\n可能的原因：\n1. 光标文件格式不正确或已损坏\n"
                             "2. 文件路径包含特殊字符\n3. 系统资源不足\n"
                             "\n\n建议:\n1. 确保使用的是有效的 .cur 或 .ani 文件\n2. 尝试使用程序生成的光标文件\n"
                             "3. 检查文件是否损坏"));
    EXPECT_EQ(w.handler_console(), "a line after the capture\n");
    EXPECT_EQ(w.status(), QStringLiteral("就绪"));
}

TEST(SetCustomCursor, CancellingTheChoiceOrTheFileChangesNothing) {
    {
        ToolWindow w;
        ModalDriver modal;
        modal.then([](QWidget& dialog) { click_button(dialog, QStringLiteral("取消")); });
        w.window->set_custom_cursor();
        EXPECT_TRUE(w.dialogs.shown.empty());
        EXPECT_TRUE(w.os.changes().empty());
    }
    {
        ToolWindow w;
        ModalDriver modal;
        modal.then(reject_dialog);
        w.window->set_custom_cursor();
        EXPECT_TRUE(w.dialogs.shown.empty());
    }
    {
        ToolWindow w;
        ModalDriver modal;
        modal.then(choose(QStringLiteral("手形指针")));
        w.window->set_custom_cursor();
        EXPECT_EQ(w.dialogs.summary(), QStringList{"open:选择光标文件"});
        EXPECT_TRUE(w.os.changes().empty());
        EXPECT_TRUE(w.os.status_seen.empty());
        EXPECT_EQ(w.status(), QStringLiteral("就绪"));
    }
}

TEST(RestoreDefaultCursor, ReloadsTheCursorsAndReportsEitherWay) {
    {
        ToolWindow w;
        w.window->restore_default_cursor();
        EXPECT_EQ(w.os.calls, std::vector<std::string>{"reload_system_cursors"});
        EXPECT_EQ(w.os.status_seen, QStringList{QStringLiteral("正在恢复默认光标...")});
        EXPECT_EQ(w.dialogs.summary(), QStringList{"information:成功"});
        EXPECT_EQ(w.dialogs.shown[0].text, QStringLiteral("默认光标恢复成功！"));
        EXPECT_EQ(w.status(), QStringLiteral("就绪"));
    }
    {
        ToolWindow w;
        w.os.reload_error = quorvel::platform::Error{5, "Access is denied."};
        w.window->restore_default_cursor();
        EXPECT_EQ(w.dialogs.summary(), QStringList{"warning:失败"});
        // The system's reason stands on a line of its own under the text.
        EXPECT_EQ(w.dialogs.shown[0].text, QStringLiteral("默认光标恢复失败。\n[错误码 5] Access is denied."));
        EXPECT_EQ(w.dialogs.shown[0].parent, w.window.get());
        EXPECT_EQ(w.status(), QStringLiteral("就绪"));
        EXPECT_EQ(w.handler_console(), "");
    }
}

TEST(CursorHandlers, StopAtTheGateWhenNotElevatedWithTheirOwnTexts) {
    struct Case {
        void (QuorvelGUI::*handler)();
        QString question;
        QString refusal;
    };
    const Case cases[] = {
        {&QuorvelGUI::set_custom_cursor, QStringLiteral("设置系统光标需要管理员权限，是否以管理员身份重新运行？"),
         QStringLiteral("没有管理员权限，无法设置系统光标")},
        {&QuorvelGUI::restore_default_cursor,
         QStringLiteral("恢复默认光标需要管理员权限，是否以管理员身份重新运行？"),
         QStringLiteral("没有管理员权限，无法恢复默认光标")},
    };
    for (const Case& c : cases) {
        ToolWindow w;
        w.os.elevated = false;
        w.dialogs.answers = {QMessageBox::No};
        ModalDriver no_dialog_expected;
        (w.window.get()->*c.handler)();
        ASSERT_EQ(w.dialogs.summary(), (QStringList{"question:权限不足", "warning:操作取消"}));
        EXPECT_EQ(w.dialogs.shown[0].text, c.question);
        EXPECT_EQ(w.dialogs.shown[1].text, c.refusal);
        EXPECT_EQ(w.dialogs.shown[1].parent, w.window.get());
        EXPECT_TRUE(w.os.calls.empty());
        EXPECT_EQ(w.status(), QStringLiteral("就绪"));
    }
}
