#include "app/application_paths.h"
#include "app/styles.h"
#include "platform/utf8.h"
#include "tests/support/modal_driver.h"
#include "tests/themes/theme_fixture.h"
#include "themes/theme_catalogue.h"

#include <QDialog>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QPushButton>
#include <QTextDocument>

namespace fs = std::filesystem;
using quorvel::Theme;
using quorvel::testing::click_button;
using quorvel::testing::ModalDriver;
using quorvel::testing::ThemeTest;

namespace {

struct Tile {
    QString text;
    bool has_icon = false;
    QSize size_hint;
    Theme theme;
};

std::vector<Tile> tiles_of(QWidget& dialog) {
    std::vector<Tile> tiles;
    auto* list = dialog.findChild<QListWidget*>("theme_list");
    for (int row = 0; list && row < list->count(); ++row) {
        const QListWidgetItem* item = list->item(row);
        tiles.push_back({item->text(), !item->icon().isNull(), item->sizeHint(),
                         item->data(Qt::UserRole).value<Theme>()});
    }
    return tiles;
}

}  // namespace

using ShowCursorThemes = ThemeTest;

// A first run has no theme folder: the browser opens all the same, so that
// its buttons can import a pack, and its note says what is missing.
TEST_F(ShowCursorThemes, OpensWithANoteWhenThereIsNothingOfTheUsersToBrowse) {
    struct Seen {
        std::vector<Tile> tiles;
        QString note;  // empty while hidden
        QStringList buttons;
    };
    std::vector<Seen> seen;
    ModalDriver modal;
    const auto look = [&](QWidget& dialog) {
        const auto* note = dialog.findChild<QLabel*>("theme_note");
        Seen now{tiles_of(dialog), note && note->isVisible() ? note->text() : QString(), {}};
        for (auto* button : dialog.findChildren<QPushButton*>()) {
            if (button->isVisible() && button->isEnabled()) now.buttons << button->text();
        }
        seen.push_back(now);
        EXPECT_EQ(note->textFormat(), Qt::PlainText);
        click_button(dialog, QStringLiteral("取消"));
    };
    const auto browse = [&] {
        modal.then(look);
        window->show_cursor_themes();
    };

    write_developer_theme();
    browse();  // a first run: no user folder, the developer theme
    fs::remove_all(developer_folder);
    browse();  // no user folder, no theme at all
    fs::create_directories(user_root);
    write_cursor(user_root / "loose.cur");  // not a folder
    browse();
    fs::create_directories(user_root / "no_hand");
    browse();

    EXPECT_TRUE(dialogs.shown.empty());
    ASSERT_EQ(seen.size(), 4u);
    ASSERT_EQ(seen[0].tiles.size(), 1u);
    EXPECT_EQ(seen[0].tiles[0].theme.name, quorvel::DEVELOPER_THEME_NAME);
    const QString where = QStringLiteral("\n用“导入光标包”添加主题，或把主题文件夹放进 ") + quorvel::qstring_of(user_root);
    EXPECT_EQ(seen[0].note, QStringLiteral("光标主题目录不存在！") + where);
    EXPECT_EQ(seen[1].note, QStringLiteral("光标主题目录不存在！") + where);
    EXPECT_EQ(seen[2].note, QStringLiteral("光标主题文件不存在！") + where);
    EXPECT_EQ(seen[3].note, QString());  // a theme without a hand is still a theme
    for (const Seen& each : seen) {
        EXPECT_EQ(each.buttons, (QStringList{QStringLiteral("新建主题"), QStringLiteral("编辑主题"), QStringLiteral("重命名"),
                                             QStringLiteral("删除"), QStringLiteral("导入光标包"), QStringLiteral("导出…"),
                                             QStringLiteral("恢复系统默认方案"), QStringLiteral("应用主题"),
                                             QStringLiteral("取消")}));
    }
    EXPECT_TRUE(seen[1].tiles.empty() && seen[2].tiles.empty());
    // A theme in the making: listed, to be opened again.
    ASSERT_EQ(seen[3].tiles.size(), 1u);
    EXPECT_EQ(seen[3].tiles[0].theme.name, "no_hand");
}

TEST_F(ShowCursorThemes, ARootThatIsNoFolderIsAFailureToShowTheBrowser) {
    ModalDriver no_browser;
    write_text(user_root);  // the root is a file: the listing fails
    ::testing::internal::CaptureStderr();
    window->show_cursor_themes();
    const std::string errors = ::testing::internal::GetCapturedStderr();

    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].kind, "warning");
    EXPECT_EQ(dialogs.shown[0].title, QStringLiteral("错误"));
    EXPECT_EQ(dialogs.shown[0].parent, window.get());
    EXPECT_TRUE(dialogs.shown[0].text.startsWith(QStringLiteral("显示主题对话框失败: "))) << dialogs.shown[0].text.toStdString();
    EXPECT_NE(errors.find("quorvel: error in show_cursor_themes: "), std::string::npos) << errors;
    EXPECT_EQ(no_browser.steps_run(), 0);
}

// A tile's caption is short; the whole name shows on hover, as the text it
// is, and a long caption keeps both of its ends.
TEST_F(ShowCursorThemes, ATilesWholeNameShowsOnHoverAsPlainText) {
    const std::string name = "<b>Material_Design_Cursors_Family_Dark";
    std::error_code refused;
    std::filesystem::create_directories(user_file(name, "hand.cur").parent_path(), refused);
    if (refused) GTEST_SKIP() << "this system's folder names cannot hold '<'";
    write_cursor(user_file(name, "hand.cur"));
    QString tool_tip;
    Qt::TextElideMode elide = Qt::ElideNone;
    ModalDriver modal;
    modal.then([&](QWidget& dialog) {
        auto* list = dialog.findChild<QListWidget*>("theme_list");
        if (list->count() > 0) tool_tip = list->item(0)->toolTip();
        elide = list->textElideMode();
        click_button(dialog, QStringLiteral("取消"));
    });
    window->show_cursor_themes();

    QTextDocument shown;
    shown.setHtml(tool_tip);
    EXPECT_EQ(shown.toPlainText(), QStringLiteral("<B>Material Design Cursors Family Dark"))
        << tool_tip.toStdString();
    EXPECT_EQ(elide, Qt::ElideMiddle);
}

TEST_F(ShowCursorThemes, OpensTheBrowserWithOneTilePerThemeFolder) {
    write_cursor(user_file("neon_blue", "hand.cur"));
    write_png(user_file("neon_blue", "normal.png"));
    write_png(user_file("火焰", "hand.png"));
    write_cursor(user_file("no_hand", "normal.cur"));
    write_text(user_file("broken_hand", "hand.cur"));
    for (const char* name : {"Hand.cur", "hand.CUR", "hand.ANI"}) write_cursor(user_file("odd_cases", name));
    write_developer_theme();

    std::vector<Tile> tiles;
    QDialog* browser = nullptr;
    ModalDriver modal;
    modal.then([&](QWidget& dialog) {
        browser = qobject_cast<QDialog*>(&dialog);
        tiles = tiles_of(dialog);
        click_button(dialog, QStringLiteral("取消"));
    });
    window->show_cursor_themes();

    ASSERT_TRUE(browser);
    EXPECT_TRUE(dialogs.shown.empty());
    std::vector<std::string> expected_order;
    for (const auto& entry : fs::directory_iterator(user_root)) {
        const std::string name = quorvel::platform::utf8_of(entry.path().filename());
        if (entry.is_directory()) expected_order.push_back(name);
    }
    expected_order.push_back(quorvel::DEVELOPER_THEME_NAME);
    ASSERT_EQ(tiles.size(), expected_order.size());
    for (std::size_t i = 0; i < tiles.size(); ++i) EXPECT_EQ(tiles[i].theme.name, expected_order[i]);

    const std::map<std::string, std::pair<QString, bool>> shown{
        {"neon_blue", {"Neon Blue", true}},
        {"火焰", {"火焰", true}},
        {"broken_hand", {"Broken Hand", false}},  // the hand file is no picture: no icon
        {"no_hand", {"No Hand", true}},           // drawn with its normal cursor
        {"odd_cases", {"Odd Cases", false}},      // none of its files sets a role
        {quorvel::DEVELOPER_THEME_NAME, {"开发版主题 (Vip)", true}},
    };
    for (const Tile& tile : tiles) {
        EXPECT_EQ(tile.text, shown.at(tile.theme.name).first);
        EXPECT_EQ(tile.has_icon, shown.at(tile.theme.name).second) << tile.theme.name;
        EXPECT_EQ(tile.size_hint, QSize(120, 140)) << tile.theme.name;
    }
    const Theme& neon = tiles[std::find(expected_order.begin(), expected_order.end(), "neon_blue") -
                             expected_order.begin()].theme;
    EXPECT_EQ(*neon.cursor_files.find("hand"), user_file("neon_blue", "hand.cur"));
    EXPECT_EQ(*neon.cursor_files.find("normal"), user_file("neon_blue", "normal.png"));
    const Theme& developer = tiles.back().theme;
    EXPECT_EQ(developer.cursor_files.size(), 10u);
    EXPECT_EQ(*developer.cursor_files.find("wait"), developer_file("等待.cur"));
    EXPECT_EQ(*developer.cursor_files.find("appstarting"), developer_file("应用启动.cur"));
}

TEST_F(ShowCursorThemes, BuildsTheBrowserAsLaidOut) {
    fs::create_directories(user_root / "no_hand");
    ModalDriver modal;
    modal.then([&](QWidget& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("选择光标主题"));
        EXPECT_EQ(dialog.parentWidget(), window.get());
        EXPECT_EQ(dialog.geometry(), QRect(200, 200, 800, 500));
        EXPECT_EQ(dialog.styleSheet(), quorvel::styles::theme_dialog_style);
        EXPECT_EQ(dialog.layout()->spacing(), 20);
        EXPECT_EQ(dialog.layout()->contentsMargins(), QMargins(20, 20, 20, 20));

        auto* title = dialog.findChild<QLabel*>("theme_title");
        ASSERT_TRUE(title);
        EXPECT_EQ(title->text(), QStringLiteral("选择光标主题"));
        EXPECT_EQ(title->styleSheet(), quorvel::styles::theme_title_style);
        EXPECT_EQ(title->alignment(), Qt::AlignCenter);

        auto* list = dialog.findChild<QListWidget*>("theme_list");
        ASSERT_TRUE(list);
        EXPECT_EQ(list->count(), 1);  // a theme without a hand cursor has its tile too
        EXPECT_EQ(list->viewMode(), QListView::IconMode);
        EXPECT_EQ(list->iconSize(), QSize(80, 80));
        EXPECT_EQ(list->spacing(), 30);
        EXPECT_EQ(list->gridSize(), QSize(120, 140));
        EXPECT_EQ(list->resizeMode(), QListView::Adjust);
        EXPECT_EQ(list->movement(), QListView::Static);
        EXPECT_EQ(list->selectionMode(), QAbstractItemView::SingleSelection);

        QStringList buttons;
        for (auto* button : dialog.findChildren<QPushButton*>()) buttons << button->text();
        EXPECT_EQ(buttons, (QStringList{QStringLiteral("新建主题"), QStringLiteral("编辑主题"), QStringLiteral("重命名"),
                                        QStringLiteral("删除"), QStringLiteral("导入光标包"), QStringLiteral("导出…"),
                                        QStringLiteral("恢复系统默认方案"), QStringLiteral("应用主题"),
                                        QStringLiteral("取消")}));
        quorvel::testing::reject_dialog(dialog);
    });
    window->show_cursor_themes();
    EXPECT_EQ(modal.steps_run(), 1);
}
