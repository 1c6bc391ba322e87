// "导出…" in the theme browser: the save dialog's filter or the file's own
// ending chooses the format, failures say why, and nothing is half-written.

#include "app/application_paths.h"
#include "tests/themes/theme_fixture.h"
#include "themes/theme_browser.h"

#include <QLabel>
#include <QListWidget>

#include <fstream>
#include <iterator>

namespace {

namespace fs = std::filesystem;

// Compared word for word: the save dialog must offer both filters joined by ";;", this one first.
const QString WINDOWS_FILTER = QStringLiteral("Windows 光标包 (*.zip)");
const QString XCURSOR_FILTER = QStringLiteral("Xcursor 光标主题 (*.tar.gz)");

// The first two bytes, enough to tell the formats apart. Bytes that cannot be read stay zero, so a
// missing or empty file matches neither signature. Binary mode keeps Windows from translating line
// ends.
std::string head_of(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::string head(2, '\0');
    in.read(head.data(), 2);
    return head;
}

// Holds the browser directly instead of going through show_cursor_themes(), so tests can call
// export_theme() without a ModalDriver.
class ThemeExportBrowser : public quorvel::testing::ThemeTest {
protected:
    // The catalogue is built here, so a test has to write its theme files first.
    void open_browser() {
        window->show();
        browser = std::make_unique<quorvel::ThemeBrowser>(*window,
                                                          quorvel::build_theme_catalogue({user_root, developer_folder}));
        browser->show();
    }
    // Needs at least one listed theme, as item(0) is null on an empty list.
    void select_first() { browser->theme_list()->item(0)->setSelected(true); }

    // Members of a derived class are destroyed before those of its base, so the browser goes while
    // the window it was built on still exists.
    std::unique_ptr<quorvel::ThemeBrowser> browser;
};

// The first three cases pair an ending with the opposite filter, so only the ending can explain
// the result; "c.TGZ" shows that its case does not matter. "d" and "e" have no ending: the filter
// decides and its ending is appended, giving "d.tar.gz" and "e.zip".
TEST_F(ThemeExportBrowser, TheFilesEndingElseTheChosenFilterDecidesTheFormat) {
    write_cursor(user_file("蓝色", "hand.cur"));
    write_cursor(user_file("蓝色", "normal.cur"));
    open_browser();
    select_first();
    const struct {
        const char* chosen;
        QString filter;
        const char* written;
        // Zip archives begin with "PK" and gzip streams with 1f 8b, so the content is checked and
        // not just the name.
        const char* magic;
    } cases[] = {
        {"a.zip", XCURSOR_FILTER, "a.zip", "PK"},
        {"b.tar.gz", WINDOWS_FILTER, "b.tar.gz", "\x1f\x8b"},
        {"c.TGZ", WINDOWS_FILTER, "c.TGZ", "\x1f\x8b"},
        {"d", XCURSOR_FILTER, "d.tar.gz", "\x1f\x8b"},
        {"e", WINDOWS_FILTER, "e.zip", "PK"},
    };
    const fs::path out = root / "out";
    fs::create_directories(out);
    for (const auto& c : cases) {
        // Cleared for each case, so that shown[0] is the save dialog and shown[1] the message
        // after it.
        dialogs.shown.clear();
        dialogs.chosen_paths = {quorvel::qstring_of(out / c.chosen)};
        dialogs.chosen_filters = {c.filter};
        browser->export_theme();
        ASSERT_EQ(dialogs.summary(), (QStringList{QStringLiteral("save:导出光标主题"), QStringLiteral("information:成功")}))
            << c.chosen;
        EXPECT_EQ(dialogs.shown[0].filter, WINDOWS_FILTER + QStringLiteral(";;") + XCURSOR_FILTER);
        // The suggested name ends in .zip whichever filter is picked later.
        EXPECT_TRUE(dialogs.shown[0].text.endsWith(QStringLiteral("/Output/蓝色.zip"))) << dialogs.shown[0].text.toStdString();
        EXPECT_TRUE(dialogs.shown[1].text.contains(quorvel::qstring_of(out / c.written))) << c.chosen;
        EXPECT_EQ(head_of(out / c.written), c.magic) << c.chosen;
        EXPECT_EQ(window->status_label->text(), QStringLiteral("就绪"));
    }
    EXPECT_EQ(quorvel::testing::names_in(out), (std::vector<std::string>{"a.zip", "b.tar.gz", "c.TGZ", "d.tar.gz", "e.zip"}));
}

TEST_F(ThemeExportBrowser, FailuresSayWhyAndLeaveNothingBehind) {
    write_cursor(user_file("good", "hand.cur"));
    write_cursor(user_file("broken", "hand.cur"));
    write_text(user_file("broken", "normal.cur"));
    open_browser();
    const fs::path out = root / "out";
    // A folder already holds the target's name, so the export has nowhere to put its file.
    fs::create_directories(out / "taken.zip");
    const struct {
        const char* theme;
        const char* chosen;
        const char* reason;
    } cases[] = {{"broken", "x.zip", "normal.cur"}, {"good", "taken.zip", "taken.zip"}};
    for (const auto& c : cases) {
        dialogs.shown.clear();
        browser->select_theme(c.theme);
        dialogs.chosen_paths = {quorvel::qstring_of(out / c.chosen)};
        browser->export_theme();
        ASSERT_EQ(dialogs.summary(), (QStringList{QStringLiteral("save:导出光标主题"), QStringLiteral("warning:导出失败")}))
            << c.theme;
        EXPECT_TRUE(dialogs.shown[1].text.contains(QString::fromUtf8(c.reason))) << dialogs.shown[1].text.toStdString();
        EXPECT_EQ(window->status_label->text(), QStringLiteral("就绪"));
    }
    // Only the folder made above remains: "x.zip" was not begun and no partial file lies beside
    // it.
    EXPECT_EQ(quorvel::testing::names_in(out), std::vector<std::string>{"taken.zip"});
    EXPECT_TRUE(fs::is_directory(out / "taken.zip"));
}

// With no selection the warning comes before any save dialog. In the second round no path is
// scripted, so the save dialog counts as cancelled and neither a success nor a failure message
// follows.
TEST_F(ThemeExportBrowser, NothingSelectedOrTheDialogCancelledWritesNothing) {
    write_cursor(user_file("neon", "hand.cur"));
    open_browser();
    browser->export_theme();
    EXPECT_EQ(dialogs.summary(), QStringList{QStringLiteral("warning:警告")});
    EXPECT_EQ(dialogs.shown[0].text, QStringLiteral("请选择一个光标主题！"));
    dialogs.shown.clear();
    select_first();
    browser->export_theme();
    EXPECT_EQ(dialogs.summary(), QStringList{QStringLiteral("save:导出光标主题")});
}

}  // namespace
