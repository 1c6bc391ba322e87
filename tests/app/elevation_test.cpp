#include "app/elevation.h"
#include "app/main_window.h"
#include "engine/diagnostics.h"
#include "tests/support/fake_platform.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/temp_folder.h"

#include <QCoreApplication>
#include <QDialog>
#include <gtest/gtest.h>

using quorvel::require_admin;
using quorvel::testing::FakePlatform;
using quorvel::testing::ScriptedDialogs;
using quorvel::testing::TempFolder;

namespace {

const QString question = QStringLiteral("应用光标主题需要管理员权限，是否以管理员身份重新运行？");
const QString refusal = QStringLiteral("没有管理员权限，无法应用光标主题");

struct Gate {
    TempFolder root;
    FakePlatform os;
    quorvel::platform::ScopedOverride use_os{os};
    ScriptedDialogs dialogs;
    quorvel::ScopedDialogs use_dialogs{dialogs};
    quorvel::DiagnosticCapture quiet;
    std::unique_ptr<QuorvelGUI> window;

    Gate() {
        os.executable = root / "quorvel";
        os.temp = root.path();
        os.home = root.path();
        os.elevated = false;
        window = std::make_unique<QuorvelGUI>();
        window->show();
    }
};

}  // namespace

TEST(ElevationGate, AnElevatedProcessPassesWithoutAQuestion) {
    Gate g;
    g.os.elevated = true;
    EXPECT_TRUE(quorvel::is_admin());
    EXPECT_TRUE(require_admin(g.window.get(), question, refusal));
    EXPECT_TRUE(g.dialogs.shown.empty());
    EXPECT_TRUE(g.os.calls.empty());
}

TEST(ElevationGate, YesStartsAnElevatedRunWithQtsOptionsAndClosesTheMainWindowFromADialog) {
    Gate g;
    QDialog theme_dialog(g.window.get());
    g.dialogs.answers = {QMessageBox::Yes};

    EXPECT_FALSE(require_admin(&theme_dialog, question, refusal));

    ASSERT_EQ(g.dialogs.summary(), QStringList{"question:权限不足"});
    EXPECT_EQ(g.dialogs.shown[0].text, question);
    EXPECT_EQ(g.dialogs.shown[0].parent, &theme_dialog);
    EXPECT_EQ(g.os.calls, std::vector<std::string>{"start_elevated " + (g.root / "quorvel").string()});
    // Qt's "-style fusion", as the test programs run, and nothing else.
    EXPECT_EQ(g.os.elevated_arguments, (std::vector<std::string>{"-style", "fusion"}));
    EXPECT_FALSE(g.window->isVisible());
}

TEST(ElevationGate, AFailedOrDeclinedElevatedStartIsReportedAndTheWindowStays) {
    Gate g;
    g.os.start_elevated_error = quorvel::platform::Error{1223, "The operation was canceled by the user."};
    g.dialogs.answers = {QMessageBox::Yes};

    EXPECT_FALSE(require_admin(g.window.get(), question, refusal));

    ASSERT_EQ(g.dialogs.summary(), (QStringList{"question:权限不足", "warning:操作失败"}));
    EXPECT_EQ(g.dialogs.shown[1].text, QStringLiteral("无法以管理员身份启动程序"));
    EXPECT_EQ(g.dialogs.shown[1].parent, g.window.get());
    EXPECT_TRUE(g.window->isVisible());
}

TEST(ElevationGate, AnyOtherAnswerShowsTheRefusalAndStartsNothing) {
    for (const auto answer : {QMessageBox::No, QMessageBox::Cancel, QMessageBox::NoButton}) {
        Gate g;
        g.dialogs.answers = {answer};
        EXPECT_FALSE(require_admin(g.window.get(), question, refusal));
        ASSERT_EQ(g.dialogs.summary(), (QStringList{"question:权限不足", "warning:操作取消"}));
        EXPECT_EQ(g.dialogs.shown[1].text, refusal);
        EXPECT_TRUE(g.os.calls.empty());
        EXPECT_TRUE(g.window->isVisible());
    }
}
