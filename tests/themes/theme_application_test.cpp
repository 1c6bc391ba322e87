#include "formats/cursor_reader.h"
#include "app/application_paths.h"
#include "platform/utf8.h"
#include "tests/support/modal_driver.h"
#include "tests/themes/theme_fixture.h"
#include "themes/theme_browser.h"

#include <QLabel>
#include <QListWidget>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>

namespace fs = std::filesystem;
using quorvel::ThemeBrowser;
using quorvel::testing::ScriptedDialogs;
using quorvel::testing::ThemeTest;

namespace {

// Also notes what the status line read while each report box was up.
struct StatusRecordingDialogs : ScriptedDialogs {
    QLabel* status = nullptr;
    QStringList status_during_box;

    void information(QWidget* parent, const QString& title, const QString& text) override {
        status_during_box << status->text();
        ScriptedDialogs::information(parent, title, text);
    }
    void warning(QWidget* parent, const QString& title, const QString& text) override {
        status_during_box << status->text();
        ScriptedDialogs::warning(parent, title, text);
    }
};

const QString question_text = QStringLiteral("应用光标主题需要管理员权限，是否以管理员身份重新运行？");

}  // namespace

class ApplyTheme : public ThemeTest {
protected:
    ApplyTheme() {
        report.status = window->status_label;
        window->show();
    }

    // A browser over the themes on disk now, with the named theme selected
    // (none when empty).
    std::unique_ptr<ThemeBrowser> browser_with(const std::string& selected) {
        auto browser = std::make_unique<ThemeBrowser>(
            *window, quorvel::build_theme_catalogue({user_root, developer_folder}));
        for (int row = 0; row < browser->theme_list()->count(); ++row) {
            QListWidgetItem* item = browser->theme_list()->item(row);
            if (item->data(Qt::UserRole).value<quorvel::Theme>().name == selected) item->setSelected(true);
        }
        browser->show();
        return browser;
    }

    // The files of the theme as the catalogue holds them, in their order.
    quorvel::CursorFiles files_of(const std::string& theme) {
        return *quorvel::build_theme_catalogue({user_root, developer_folder}).find(theme);
    }

    // Applies the browser's theme, cancelling its progress dialog when it
    // shows; the dialog's text then.
    static QString cancel_progress_of(ThemeBrowser& browser) {
        QString shown_text;
        quorvel::testing::ModalDriver modal(std::chrono::seconds(30));
        modal.then([&](QWidget& dialog) {
            shown_text = dialog.findChild<QLabel*>()->text();
            quorvel::testing::click_button(dialog, QStringLiteral("取消"));
        });
        browser.apply_theme();
        return shown_text;
    }

    StatusRecordingDialogs report;
    quorvel::ScopedDialogs use_report{report};
};

TEST_F(ApplyTheme, AsksForAChoiceWhenNothingIsSelected) {
    write_cursor(user_file("neon_blue", "hand.cur"));
    auto browser = browser_with("");
    browser->apply_theme();
    EXPECT_EQ(report.summary(), QStringList{QStringLiteral("warning:警告")});
    EXPECT_EQ(report.shown[0].text, QStringLiteral("请选择一个光标主题！"));
    EXPECT_EQ(report.shown[0].parent, browser.get());
    EXPECT_TRUE(os.changes().empty());
    EXPECT_TRUE(browser->isVisible());
}

TEST_F(ApplyTheme, ChangesNothingAndStaysOpenWhenTheGateIsNotPassed) {
    write_cursor(user_file("neon_blue", "hand.cur"));
    os.elevated = false;
    os.start_elevated_error = quorvel::platform::Error{1223, "The operation was canceled by the user."};
    auto browser = browser_with("neon_blue");
    browser->apply_theme();  // answered No
    report.answers.push_back(QMessageBox::Yes);
    browser->apply_theme();  // answered Yes, but the elevated run did not start

    EXPECT_EQ(report.summary(), (QStringList{QStringLiteral("question:权限不足"), QStringLiteral("warning:操作取消"),
                                             QStringLiteral("question:权限不足"), QStringLiteral("warning:操作失败")}));
    EXPECT_EQ(report.shown[0].text, question_text);
    EXPECT_EQ(report.shown[1].text, QStringLiteral("没有管理员权限，无法应用光标主题"));
    for (const auto& shown : report.shown) EXPECT_EQ(shown.parent, browser.get());
    EXPECT_TRUE(os.scheme.empty());
    EXPECT_EQ(window->status_label->text(), QStringLiteral("就绪"));
    EXPECT_TRUE(browser->isVisible());
    EXPECT_TRUE(window->isVisible());
}

TEST_F(ApplyTheme, WritesTheDeveloperThemesTenCursorFilesInItsOrderAndCloses) {
    fs::create_directories(user_root);
    write_developer_theme();
    auto browser = browser_with(quorvel::DEVELOPER_THEME_NAME);
    browser->apply_theme();

    const QString name = QStringLiteral("开发版主题 (VIP)");
    ASSERT_EQ(report.summary(), QStringList{QStringLiteral("information:成功")});
    EXPECT_EQ(report.shown[0].text, QStringLiteral("光标主题 %1 应用成功！\n\n注意：更改将在重启计算机后完全生效。").arg(name));
    EXPECT_EQ(report.shown[0].parent, browser.get());
    EXPECT_EQ(report.status_during_box, QStringList{QStringLiteral("正在应用光标主题 %1...").arg(name)});
    EXPECT_EQ(window->status_label->text(), QStringLiteral("就绪"));
    EXPECT_EQ(browser->result(), QDialog::Accepted);
    EXPECT_FALSE(browser->isVisible());

    const std::map<std::string, std::string> registry_names{
        {"normal", "Arrow"},       {"hand", "Hand"},         {"cross", "Crosshair"},    {"ibeam", "IBeam"},
        {"wait", "Wait"},          {"appstarting", "AppStarting"}, {"sizensw", "SizeNESW"},
        {"sizens", "SizeNS"},      {"sizenwse", "SizeNWSE"}, {"sizewe", "SizeWE"}};
    std::vector<std::string> expected_writes;
    for (const auto& [key, file] : files_of(quorvel::DEVELOPER_THEME_NAME)) {
        expected_writes.push_back("set_string " + registry_names.at(key) + " = " + quorvel::platform::utf8_of(file));
    }
    // Then the theme becomes the user's chosen scheme, under its listed name.
    expected_writes.push_back("set_string  = 开发版主题 (VIP)");
    std::vector<std::string> writes;
    std::copy_if(os.calls.begin(), os.calls.end(), std::back_inserter(writes),
                 [](const std::string& call) { return call.starts_with("set_string"); });
    EXPECT_EQ(writes, expected_writes);
    EXPECT_EQ(os.scheme.at("Wait"), quorvel::platform::utf8_of(developer_file("等待.cur")));
    EXPECT_EQ(os.scheme.at("AppStarting"), quorvel::platform::utf8_of(developer_file("应用启动.cur")));
}

TEST_F(ApplyTheme, ConvertsPngEntriesToCursorsAndSkipsKeysNoKindHas) {
    write_png(user_file("neon_blue", "hand.png"));
    write_cursor(user_file("neon_blue", "normal.cur"));
    write_cursor(user_file("neon_blue", "help.ani"));
    for (const char* skipped : {"no.cur", "arrow.cur", "sizenesw.cur", "Hand.cur"}) {
        write_cursor(user_file("neon_blue", skipped));
    }
    auto browser = browser_with("neon_blue");
    browser->apply_theme();

    EXPECT_EQ(report.summary(), QStringList{QStringLiteral("information:成功")});
    EXPECT_TRUE(report.shown[0].text.startsWith(QStringLiteral("光标主题 neon_blue 应用成功！")));
    EXPECT_EQ(report.status_during_box, QStringList{QStringLiteral("正在应用光标主题 neon_blue...")});
    // Three kinds, an animated one taken as it is, the chosen scheme and
    // where it comes from.
    ASSERT_EQ(os.scheme.size(), 5u);
    EXPECT_EQ(os.scheme.at("Arrow"), quorvel::platform::utf8_of(user_file("neon_blue", "normal.cur")));
    EXPECT_EQ(os.scheme.at("Help"), quorvel::platform::utf8_of(user_file("neon_blue", "help.ani")));
    EXPECT_EQ(os.scheme.at(""), "neon_blue");
    EXPECT_EQ(os.named_schemes.at("neon_blue"),
              os.scheme.at("Arrow") + "," + os.scheme.at("Help") + std::string(13, ',') + os.scheme.at("Hand") + ",,");

    const fs::path converted = quorvel::platform::path_from_utf8(os.scheme.at("Hand"));
    EXPECT_EQ(converted, os.user_data / "theme-cursors" / "neon_blue" / "hand.cur");
    EXPECT_TRUE(fs::is_empty(os.temp));
    std::ifstream in(converted, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    const auto cursor = quorvel::read_cursor_file(bytes);
    ASSERT_TRUE(cursor.ok()) << cursor.error;
    EXPECT_EQ(cursor.file.type, quorvel::CursorFileType::cursor);
    EXPECT_EQ(cursor.file.frames[0].image.pixel(5, 5), (quorvel::Rgba{255, 0, 0, 255}));
}

TEST_F(ApplyTheme, ReportsEveryFailedKindTogetherAndStaysOpen) {
    write_cursor(user_file("mixed", "hand.cur"));
    write_text(user_file("mixed", "ibeam.png"));      // not a picture
    write_cursor(user_file("mixed", "normal.cur"));   // its registry value is refused
    write_png(user_file("mixed", "cross.png"));       // its cursor cannot be written
    os.set_string_errors["Arrow"] = {5, "Access is denied.", true};
    write_text(os.user_data);  // a file where the data folder should be
    ::testing::internal::CaptureStderr();
    auto browser = browser_with("mixed");
    browser->apply_theme();
    ::testing::internal::GetCapturedStderr();

    const std::map<std::string, QString> lines{
        {"ibeam", QStringLiteral("文本选择: 处理 PNG 文件失败: ")},
        {"normal", QStringLiteral("常态光标: 权限不足，需要管理员权限来修改注册表\n")},
        {"cross", QStringLiteral("十字光标: 处理 PNG 文件失败: ")},
    };
    QStringList expected;
    for (const auto& [key, file] : files_of("mixed"))
        if (lines.contains(key)) expected << lines.at(key);

    ASSERT_EQ(report.summary(), QStringList{QStringLiteral("warning:失败")});
    EXPECT_EQ(report.shown[0].parent, browser.get());
    const QString text = report.shown[0].text;
    const QString prefix = QStringLiteral("光标主题应用失败。\n\n详细信息:\n");
    ASSERT_TRUE(text.startsWith(prefix)) << text.toStdString();
    const QStringList entries = text.mid(prefix.size()).split('\n');
    // Captured reasons end with their own line break, so the entry after one
    // is set off by an empty line.
    QStringList joined = expected.join('\n').split('\n');
    ASSERT_EQ(entries.size(), joined.size()) << text.toStdString();
    for (qsizetype i = 0; i < entries.size(); ++i) EXPECT_TRUE(entries[i].startsWith(joined[i])) << text.toStdString();

    EXPECT_EQ(report.status_during_box, QStringList{QStringLiteral("正在应用光标主题 mixed...")});
    EXPECT_EQ(window->status_label->text(), QStringLiteral("就绪"));
    EXPECT_TRUE(browser->isVisible());
    EXPECT_EQ(os.scheme.at("Hand"), quorvel::platform::utf8_of(user_file("mixed", "hand.cur")));  // no rollback
    const QString cross = entries.filter(QStringLiteral("十字光标")).join("");
    EXPECT_TRUE(cross.contains(quorvel::qstring_of(os.user_data))) << cross.toStdString();
    EXPECT_FALSE(os.scheme.contains("Crosshair"));
}

TEST_F(ApplyTheme, ARelaunchFromTheBrowserClosesTheMainWindowAndTheBrowser) {
    write_cursor(user_file("neon_blue", "hand.cur"));
    os.elevated = false;
    report.answers.push_back(QMessageBox::Yes);

    quorvel::testing::ModalDriver modal;
    modal.then([](QWidget& dialog) {
        dialog.findChild<QListWidget*>("theme_list")->item(0)->setSelected(true);
        quorvel::testing::click_button(dialog, QStringLiteral("应用主题"));
    });
    window->show_cursor_themes();

    EXPECT_EQ(report.summary(), QStringList{QStringLiteral("question:权限不足")});
    EXPECT_NE(std::find(os.calls.begin(), os.calls.end(), "start_elevated " + quorvel::platform::utf8_of(os.executable)),
              os.calls.end());
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(os.scheme.empty());
}

// Large pictures make the preparation long enough for its progress dialog;
// cancelling it writes no kind into the scheme and leaves no cursor behind.
TEST_F(ApplyTheme, CancellingALongPreparationWritesNothing) {
    QImage large(3000, 3000, QImage::Format_ARGB32);
    large.fill(QColor(0, 200, 0));
    fs::create_directories(user_file("big", "hand.png").parent_path());
    ASSERT_TRUE(large.save(quorvel::qstring_of(user_file("big", "hand.png")), "PNG"));
    for (const char* name : {"normal.png", "ibeam.png", "wait.png", "cross.png", "help.png"}) {
        fs::copy_file(user_file("big", "hand.png"), user_file("big", name));
    }
    auto browser = browser_with("big");
    const QString shown_text = cancel_progress_of(*browser);

    EXPECT_TRUE(shown_text.startsWith(QStringLiteral("正在准备光标 ")) && shown_text.endsWith(QStringLiteral(" / 6")))
        << shown_text.toStdString();
    EXPECT_TRUE(report.shown.empty());
    EXPECT_TRUE(os.scheme.empty());
    EXPECT_TRUE(fs::is_empty(os.temp));
    EXPECT_FALSE(fs::exists(os.user_data));
    EXPECT_TRUE(browser->isVisible());
    EXPECT_EQ(window->status_label->text(), QStringLiteral("就绪"));
}

// The scheme takes a file by its name, and the system shows nothing for one
// it cannot load: every file must read whole as a cursor before it goes in.
TEST_F(ApplyTheme, AFileThatDoesNotReadAsACursorFailsItsKindWithTheReason) {
    write_cursor(user_file("odd", "hand.cur"));
    std::ifstream in(write_cursor(user_file("odd", "normal.cur")), std::ios::binary);
    std::vector<char> whole{std::istreambuf_iterator<char>(in), {}};
    in.close();
    std::ofstream(user_file("odd", "normal.cur"), std::ios::binary | std::ios::trunc).write(whole.data(), 3000);
    std::ofstream(user_file("odd", "ibeam.cur")).close();
    fs::create_directories(user_file("odd", "cross.cur"));
    const auto line = [this](const char* label, const char* name, const char* reason) {
        return QString::fromUtf8(label) + QStringLiteral(": 光标文件已损坏或无法读取: ") +
               quorvel::qstring_of(user_file("odd", name)) + QStringLiteral(" (%1)\n").arg(QString::fromUtf8(reason));
    };
    const std::map<std::string, QString> lines{
        {"normal", line("常态光标", "normal.cur", "image 1 lies outside the file")},
        {"ibeam", line("文本选择", "ibeam.cur", "the file ends inside the file header")},
        {"cross", line("十字光标", "cross.cur", "it is a folder, not a file")},
    };
    QStringList expected;
    for (const auto& [key, file] : files_of("odd"))
        if (lines.contains(key)) expected << lines.at(key);

    auto browser = browser_with("odd");
    browser->apply_theme();

    ASSERT_EQ(report.summary(), QStringList{QStringLiteral("warning:失败")});
    EXPECT_EQ(report.shown[0].text, QStringLiteral("光标主题应用失败。\n\n详细信息:\n") + expected.join('\n'));
    EXPECT_EQ(os.scheme, (std::map<std::string, std::string>{
                             {"Hand", quorvel::platform::utf8_of(user_file("odd", "hand.cur"))}}));
    EXPECT_TRUE(browser->isVisible());
}

// Applying a PNG theme again rewrites its cursors in place: the lasting
// folder holds one file a kind, whatever the number of applications.
TEST_F(ApplyTheme, ApplyingAPngThemeAgainReplacesItsCursorsInsteadOfAddingSome) {
    write_png(user_file("neon_blue", "hand.png"), QColor(255, 0, 0));
    write_png(user_file("neon_blue", "normal.png"));
    browser_with("neon_blue")->apply_theme();
    const std::string first = os.scheme.at("Hand");
    write_png(user_file("neon_blue", "hand.png"), QColor(0, 0, 255));
    browser_with("neon_blue")->apply_theme();

    EXPECT_EQ(report.summary(), (QStringList{QStringLiteral("information:成功"), QStringLiteral("information:成功")}));
    EXPECT_EQ(os.scheme.at("Hand"), first);
    std::vector<std::string> held;
    for (const auto& entry : fs::directory_iterator(os.user_data / "theme-cursors" / "neon_blue")) {
        held.push_back(quorvel::platform::utf8_of(entry.path().filename()));
    }
    std::sort(held.begin(), held.end());
    EXPECT_EQ(held, (std::vector<std::string>{"hand.cur", "normal.cur"}));
    std::ifstream in(quorvel::platform::path_from_utf8(first), std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    const auto cursor = quorvel::read_cursor_file(bytes);
    ASSERT_TRUE(cursor.ok()) << cursor.error;
    EXPECT_EQ(cursor.file.frames[0].image.pixel(5, 5), (quorvel::Rgba{0, 0, 255, 255}));
}

TEST_F(ApplyTheme, AFolderNameWithLineBreaksKeepsTheStatusLineOnOneLine) {
    std::error_code refused;
    std::filesystem::create_directories(user_file("two\nlines", "hand.cur").parent_path(), refused);
    if (refused) GTEST_SKIP() << "this system's folder names cannot hold a line break";
    write_cursor(user_file("two\nlines", "hand.cur"));
    auto browser = browser_with("two\nlines");
    browser->apply_theme();

    ASSERT_EQ(report.summary(), QStringList{QStringLiteral("information:成功")});
    EXPECT_EQ(report.status_during_box, QStringList{QStringLiteral("正在应用光标主题 two⏎lines...")});
    EXPECT_TRUE(report.shown[0].text.startsWith(QStringLiteral("光标主题 two\nlines 应用成功！")));
    EXPECT_FALSE(report.shown[0].dialogs_alive.contains("step_progress"));
}

// Where a reload makes the whole theme again (the X11 desktop), the kinds are
// only stored and one reload follows them all; elsewhere each write reloads,
// as Windows' own settings do.
TEST_F(ApplyTheme, ReloadsOnceAfterTheWritesOnlyWhereEachReloadIsSlow) {
    struct Case {
        quorvel::platform::Prepared answer;
        std::size_t reloads;  // three kinds and the named scheme
    };
    for (const Case& c : {Case{quorvel::platform::Prepared::not_needed, 4}, Case{quorvel::platform::Prepared::done, 1}}) {
        os.calls.clear();
        os.prepare_answer = c.answer;
        for (const char* name : {"hand.cur", "normal.cur", "ibeam.cur"}) write_cursor(user_file("trio", name));
        browser_with("trio")->apply_theme();

        EXPECT_EQ(report.summary().last(), QStringLiteral("information:成功"));
        ASSERT_FALSE(os.calls.empty());
        EXPECT_EQ(std::count(os.calls.begin(), os.calls.end(), "prepare_reload 3"), 1);
        EXPECT_EQ(std::size_t(std::count(os.calls.begin(), os.calls.end(), "reload_system_cursors")), c.reloads);
        // With one reload, it comes after every write.
        const auto last_write = std::find_if(os.calls.rbegin(), os.calls.rend(),
                                             [](const std::string& call) { return call.starts_with("set_string"); });
        const auto first_reload = std::find(os.calls.begin(), os.calls.end(), "reload_system_cursors");
        EXPECT_EQ(first_reload >= last_write.base(), c.answer == quorvel::platform::Prepared::done);
    }
}

// Cancelling while the theme's cursors are made ahead, off the window's
// thread, changes nothing: no kind written, nothing reloaded.
TEST_F(ApplyTheme, CancellingWhileTheThemeIsMadeWritesNothing) {
    os.prepare_answer = quorvel::platform::Prepared::done;
    os.prepare_step = std::chrono::milliseconds(400);
    for (const char* name : {"hand.cur", "normal.cur", "ibeam.cur", "wait.cur"}) write_cursor(user_file("slow", name));
    auto browser = browser_with("slow");
    const QString shown_text = cancel_progress_of(*browser);

    EXPECT_TRUE(shown_text.startsWith(QStringLiteral("正在生成光标主题 "))) << shown_text.toStdString();
    EXPECT_TRUE(report.shown.empty());
    EXPECT_TRUE(os.scheme.empty());
    EXPECT_TRUE(os.original_scheme == std::nullopt);
    EXPECT_EQ(std::count(os.calls.begin(), os.calls.end(), "reload_system_cursors"), 0);
    EXPECT_TRUE(browser->isVisible());
    EXPECT_EQ(window->status_label->text(), QStringLiteral("就绪"));
}
