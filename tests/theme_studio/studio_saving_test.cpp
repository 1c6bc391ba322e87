// Saving the studio's copy: written only on "保存", never over a folder
// changed meanwhile without asking, a copy for the developer theme, and a
// question before edits are thrown away.

#include "tests/support/modal_driver.h"
#include "app/application_paths.h"
#include "tests/theme_studio/studio_fixture.h"
#include "theme_studio/role_grid.h"
#include "themes/theme_catalogue.h"

#include <QInputDialog>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace fs = std::filesystem;

namespace {

using quorvel::OCR_HAND;
using quorvel::OCR_NORMAL;
using quorvel::testing::click_button;
using quorvel::testing::cursor_bytes;
using quorvel::testing::ModalDriver;
using quorvel::testing::read_bytes;
using quorvel::testing::StudioTest;
using quorvel::testing::write_bytes;
using quorvel::theme_studio::StudioDialog;

const QColor blue(0, 0, 230), green(0, 200, 0);

// The name is captured by value, since the step runs after the caller's temporary is gone.
ModalDriver::Step answer_name(const QString& name) {
    return [name](QWidget& ask) {
        auto* dialog = qobject_cast<QInputDialog*>(&ask);
        ASSERT_TRUE(dialog) << ask.metaObject()->className();
        dialog->setTextValue(name);
        dialog->accept();
    };
}

class StudioSaving : public StudioTest {
protected:
    // The theme starts with a normal role and no hand role. new_hand.cur lies in `root`, outside
    // the theme folder, so finding hand.cur in the theme shows that a save wrote it.
    StudioSaving() {
        write_bytes(theme_folder("t") / "normal.cur", cursor_bytes(blue));
        new_hand = write_bytes(root / "new_hand.cur", cursor_bytes(green));
    }
    // Sets the hand role from new_hand.cur through its tile.
    void set_hand(StudioDialog& studio) {
        // Queued before the click, because the click opens the file dialog and the answer must be
        // waiting for it.
        dialogs.chosen_paths.push_back(quorvel::qstring_of(new_hand));
        quorvel::testing::act_on_role(studio, OCR_HAND, "choose_file_button");
    }
    fs::path new_hand;
};

TEST_F(StudioSaving, WritesTheThemeOnlyOnSave) {
    const std::string saved = in_studio("t", theme_folder("t"), [&](StudioDialog& studio) {
        set_hand(studio);
        EXPECT_FALSE(fs::exists(theme_folder("t") / "hand.cur")) << "an edit alone writes nothing";
        click_button(studio, QStringLiteral("保存"));
        // Checked while the studio is still open: a save clears the modified state and empties the
        // list of pending edits without closing the dialog.
        EXPECT_FALSE(studio.model().modified());
        EXPECT_EQ(studio.findChild<QListWidget*>("pending_edits")->count(), 0);
    });
    EXPECT_EQ(saved, "t");
    EXPECT_EQ(read_bytes(theme_folder("t") / "hand.cur"), read_bytes(new_hand));
    EXPECT_EQ(read_bytes(theme_folder("t") / "normal.cur"), cursor_bytes(blue));
}

TEST_F(StudioSaving, AFolderChangedOrGoneMeanwhileIsReplacedOnlyWhenTheUserSaysSo) {
    struct Case {
        const char* what;
        void (*meanwhile)(const fs::path& folder);
        QMessageBox::StandardButton answer;
    };
    // The first two cases write a 48-pixel image over the 32-pixel one, so the file's size differs
    // as well as its bytes.
    const std::vector<Case> cases{
        {"changed, kept", [](const fs::path& f) { write_bytes(f / "normal.cur", cursor_bytes(QColor(9, 9, 9), {48})); }, QMessageBox::No},
        {"changed, replaced", [](const fs::path& f) { write_bytes(f / "normal.cur", cursor_bytes(QColor(9, 9, 9), {48})); }, QMessageBox::Yes},
        // As under Wine: the same size, and a time that does not move.
        {"changed at its size and time, replaced",
         [](const fs::path& f) {
             // Taken before the write and put back after it, which leaves the content as the one
             // difference: one 32-pixel image replaces another of the same length. A check of size
             // and time alone would miss this change.
             const auto time = fs::last_write_time(f / "normal.cur");
             write_bytes(f / "normal.cur", cursor_bytes(QColor(9, 9, 9)));
             fs::last_write_time(f / "normal.cur", time);
         },
         QMessageBox::Yes},
        {"gone, kept gone", [](const fs::path& f) { fs::remove_all(f); }, QMessageBox::No},
        {"gone, written again", [](const fs::path& f) { fs::remove_all(f); }, QMessageBox::Yes},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        // A round answered Yes leaves hand.cur behind, and a "gone" round answered No leaves no
        // folder, so every round builds the theme afresh.
        fs::remove_all(theme_folder("t"));
        write_bytes(theme_folder("t") / "normal.cur", cursor_bytes(blue));
        dialogs.shown.clear();
        dialogs.answers = {each.answer};
        bool modified_after = false;
        in_studio("t", theme_folder("t"), [&](StudioDialog& studio) {
            set_hand(studio);
            each.meanwhile(theme_folder("t"));
            click_button(studio, QStringLiteral("保存"));
            // Read inside the step, as the studio is closed by the time in_studio returns.
            modified_after = studio.model().modified();
        });
        // The first entry is set_hand's file dialog. An exact list also proves that the question
        // is asked once and that no error box follows it.
        ASSERT_EQ(dialogs.summary(), (QStringList{QStringLiteral("open:选择光标文件"), QStringLiteral("question:主题文件夹已改动")}))
            << dialogs.shown.back().text.toStdString();
        const bool replaced = each.answer == QMessageBox::Yes;
        EXPECT_EQ(modified_after, !replaced) << "edits not written stay to be saved";
        EXPECT_EQ(fs::exists(theme_folder("t") / "hand.cur"), replaced);
        if (replaced) {
            // Only the hand was edited, yet normal.cur is blue again: the save also writes back
            // the role that was not edited.
            EXPECT_EQ(read_bytes(theme_folder("t") / "normal.cur"), cursor_bytes(blue)) << "the studio copy, whole";
        }
    }
}

TEST_F(StudioSaving, ClosingWithEditsAsksAndDoesWhatTheAnswerSays) {
    for (const auto answer : {QMessageBox::Cancel, QMessageBox::Discard, QMessageBox::Save}) {
        SCOPED_TRACE(answer);
        // Clears what a Save round would leave, so the rounds do not depend on their order.
        fs::remove(theme_folder("t") / "hand.cur");
        dialogs.shown.clear();
        dialogs.answers = {answer};
        bool open_after_close = false;
        in_studio("t", theme_folder("t"), [&](StudioDialog& studio) {
            set_hand(studio);
            click_button(studio, QStringLiteral("关闭"));
            open_after_close = studio.isVisible();
        });
        EXPECT_EQ(dialogs.summary().last(), QStringLiteral("question:未保存的修改"));
        // Cancel is the one answer that keeps the studio open; in_studio then closes it itself
        // with done().
        EXPECT_EQ(open_after_close, answer == QMessageBox::Cancel);
        EXPECT_EQ(fs::exists(theme_folder("t") / "hand.cur"), answer == QMessageBox::Save);
    }
}

TEST_F(StudioSaving, TheDeveloperThemeIsSavedAsACopyUnderANewName) {
    const fs::path developer = quorvel::theme_places().developer_folder;
    write_bytes(developer_file("常态.cur"), cursor_bytes(blue));
    const std::string saved = in_studio(
        quorvel::DEVELOPER_THEME_NAME, developer,
        [&](StudioDialog& studio) {
            EXPECT_EQ(studio.findChild<QPushButton*>("save_button")->text(), QStringLiteral("另存为"));
            set_hand(studio);
            // This click opens the name dialog, which the nested answer_name step fills in while
            // the click is still being handled.
            click_button(studio, QStringLiteral("另存为"));
        },
        {answer_name(QStringLiteral("Dev Copy"))});
    EXPECT_EQ(saved, "Dev Copy");
    EXPECT_EQ(read_bytes(theme_folder("Dev Copy") / "hand.cur"), read_bytes(new_hand));
    EXPECT_EQ(read_bytes(theme_folder("Dev Copy") / "normal.cur"), cursor_bytes(blue)) << "the copy takes every role";
    EXPECT_FALSE(fs::exists(developer / "hand.cur"));
}

TEST_F(StudioSaving, ANewThemeFromTheBrowserIsNamedMadeSavedAndThenShownChosen) {
    QString chosen_after;
    ModalDriver modal;
    // The steps follow the order in which the dialogs come to the front: browser, name, studio,
    // and the browser again once done() has closed the studio.
    modal.then([](QWidget& browser) { click_button(browser, QStringLiteral("新建主题")); })
        .then(answer_name(QStringLiteral("Fresh")))
        .then([&](QWidget& shown) {
            auto* studio = qobject_cast<StudioDialog*>(&shown);
            ASSERT_TRUE(studio);
            EXPECT_TRUE(studio->windowTitle().endsWith(QStringLiteral("Fresh")));
            set_hand(*studio);
            click_button(*studio, QStringLiteral("保存"));
            studio->done(QDialog::Rejected);
        })
        .then([&](QWidget& browser) {
            // With no current item the name stays empty and the comparison below fails, instead of
            // a null item being read.
            if (const auto* item = browser.findChild<QListWidget*>("theme_list")->currentItem()) chosen_after = item->text();
            click_button(browser, QStringLiteral("取消"));
        });
    window->show_cursor_themes();
    EXPECT_EQ(chosen_after, QStringLiteral("Fresh"));
    EXPECT_EQ(read_bytes(theme_folder("Fresh") / "hand.cur"), read_bytes(new_hand));
}

}  // namespace
