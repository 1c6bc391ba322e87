// "重命名" and "删除" in the theme browser: a user theme's folder renamed or
// moved to the wastebasket after the user agreed; the developer theme never.

#include "tests/support/modal_driver.h"
#include "tests/themes/theme_fixture.h"
#include "themes/theme_catalogue.h"

#include <QInputDialog>
#include <QListWidget>

#include <QtGlobal>

namespace fs = std::filesystem;

namespace {

using quorvel::Theme;
using quorvel::testing::click_button;
using quorvel::testing::ModalDriver;
using quorvel::testing::ThemeTest;

// The wastebasket of the freedesktop rules lives under XDG_DATA_HOME: the
// test's own, never the developer's, and not made yet, as in a fresh home.
class ThemeFolderActions : public ThemeTest {
protected:
    ThemeFolderActions() {
        previous_data_home_ = qgetenv("XDG_DATA_HOME");
        const fs::path data_home = root / "home" / ".local" / "share";
        qputenv("XDG_DATA_HOME", QByteArray::fromStdString(data_home.string()));
    }
    ~ThemeFolderActions() override {
        previous_data_home_.isEmpty() ? qunsetenv("XDG_DATA_HOME") : qputenv("XDG_DATA_HOME", previous_data_home_);
    }

    // Opens the browser, chooses the theme named `theme` and clicks `button`;
    // `answer_name` fills the name dialog when one comes up. Gives the theme
    // chosen once the browser shows again.
    std::string click_on(const std::string& theme, const QString& button, const QString& answer_name = {}) {
        std::string chosen_after;
        ModalDriver modal;
        modal.then([&](QWidget& browser) {
            auto* list = browser.findChild<QListWidget*>("theme_list");
            for (int row = 0; row < list->count(); ++row) {
                if (list->item(row)->data(Qt::UserRole).value<Theme>().name == theme) list->setCurrentRow(row);
            }
            // Returns once the action is done, the name dialog answered on the way.
            click_button(browser, button);
            const auto* item = list->currentItem();
            if (item) chosen_after = item->data(Qt::UserRole).value<Theme>().name;
            click_button(browser, QStringLiteral("取消"));
        });
        if (!answer_name.isEmpty()) {
            modal.then([&](QWidget& ask) {
                auto* dialog = qobject_cast<QInputDialog*>(&ask);
                ASSERT_TRUE(dialog);
                dialog->setTextValue(answer_name);
                dialog->accept();
            });
        }
        window->show_cursor_themes();
        return chosen_after;
    }

private:
    QByteArray previous_data_home_;
};

TEST_F(ThemeFolderActions, RenamesAUserThemeOntoAFreeNameOnly) {
    struct Case {
        const char* new_name;
        bool renamed;
    };
    for (const Case& each : {Case{"Better Name", true}, Case{"taken", false}}) {
        SCOPED_TRACE(each.new_name);
        fs::remove_all(user_root);
        write_cursor(user_file("mine", "hand.cur"));
        write_cursor(user_file("taken", "hand.cur"));
        dialogs.shown.clear();

        const std::string chosen = click_on("mine", QStringLiteral("重命名"), QString::fromUtf8(each.new_name));

        EXPECT_EQ(fs::exists(user_root / each.new_name / "hand.cur"), true);
        EXPECT_EQ(fs::exists(user_root / "mine" / "hand.cur"), !each.renamed);
        EXPECT_EQ(chosen, each.renamed ? each.new_name : "mine");
        EXPECT_EQ(dialogs.summary(), each.renamed ? QStringList{} : QStringList{QStringLiteral("warning:重命名失败")});
    }
}

TEST_F(ThemeFolderActions, DeletesAUserThemeOnlyOnceTheUserSaysYes) {
    for (const auto answer : {QMessageBox::No, QMessageBox::Yes}) {
        SCOPED_TRACE(answer == QMessageBox::Yes ? "yes" : "no");
        write_cursor(user_file("old", "hand.cur"));
        dialogs.answers = {answer};
        dialogs.shown.clear();

        click_on("old", QStringLiteral("删除"));

        EXPECT_EQ(fs::exists(user_root / "old"), answer == QMessageBox::No);
        ASSERT_FALSE(dialogs.shown.empty());
        EXPECT_EQ(dialogs.shown[0].kind, "question");
        EXPECT_TRUE(dialogs.shown[0].text.contains(QStringLiteral("“old”"))) << dialogs.shown[0].text.toStdString();
        EXPECT_EQ(dialogs.shown.size(), 1u) << dialogs.shown.back().text.toStdString();
    }
}

TEST_F(ThemeFolderActions, LeavesTheDeveloperThemeAlone) {
    write_developer_theme();
    fs::create_directories(user_root);
    for (const QString& button : {QStringLiteral("重命名"), QStringLiteral("删除")}) {
        dialogs.shown.clear();
        click_on(quorvel::DEVELOPER_THEME_NAME, button);
        EXPECT_EQ(dialogs.summary(), QStringList{QStringLiteral("information:提示")});
        EXPECT_TRUE(fs::exists(developer_file("常态.cur")));
    }
}

}  // namespace
