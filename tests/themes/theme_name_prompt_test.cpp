// A theme's name becomes a folder's: one Windows would refuse, or read as
// something else, is refused with the name it could take, and asked again.

#include "tests/support/modal_driver.h"
#include "tests/themes/theme_fixture.h"
#include "themes/theme_name_prompt.h"

#include <QInputDialog>

namespace {

using quorvel::testing::ModalDriver;
using quorvel::testing::ThemeTest;

// A step that types `name` into the prompt and accepts it. The name is captured by value because
// the step runs after this function has returned.
ModalDriver::Step answer(const QString& name) {
    return [name](QWidget& ask) {
        auto* dialog = qobject_cast<QInputDialog*>(&ask);
        ASSERT_TRUE(dialog);
        dialog->setTextValue(name);
        dialog->accept();
    };
}

using ThemeNamePrompt = ThemeTest;

// Each name gets two steps: the first prompt is given the bad name, the second a good one. A
// result of "Fine Name" with exactly one warning shows that the prompt came back once.
TEST_F(ThemeNamePrompt, RefusesNamesThatAreNoFolderNameAndAsksAgain) {
    for (const char* refused : {"..", "CON", "a/b", "a\\b", "name.", "tab\there", "<>:|?*"}) {
        SCOPED_TRACE(refused);
        // The recorded boxes last through the whole loop; without this, the second name would see
        // two warnings.
        dialogs.shown.clear();
        ModalDriver modal;
        modal.then(answer(QString::fromUtf8(refused))).then(answer(QStringLiteral("Fine Name")));
        const auto name = quorvel::ask_theme_name(window.get(), QStringLiteral("新建主题"), {});
        EXPECT_EQ(name, std::optional<std::string>("Fine Name"));
        ASSERT_EQ(dialogs.summary(), QStringList{QStringLiteral("warning:名称不可用")});
        EXPECT_TRUE(dialogs.shown[0].text.contains(QString::fromUtf8(refused))) << dialogs.shown[0].text.toStdString();
    }
}

TEST_F(ThemeNamePrompt, TakesAGoodNameAsItIsAndNothingOnCancel) {
    ModalDriver modal;
    // One step for each call below: the first answers with spaces around the name, which must be
    // trimmed while the inner one stays, the second cancels.
    modal.then(answer(QStringLiteral("  霓虹 Blue  "))).then([](QWidget& ask) { quorvel::testing::reject_dialog(ask); });
    EXPECT_EQ(quorvel::ask_theme_name(window.get(), QStringLiteral("新建主题"), {}), std::optional<std::string>("霓虹 Blue"));
    EXPECT_EQ(quorvel::ask_theme_name(window.get(), QStringLiteral("新建主题"), {}), std::nullopt);
    // Neither the trimming nor the cancel may raise a box.
    EXPECT_TRUE(dialogs.shown.empty());
}

}  // namespace
