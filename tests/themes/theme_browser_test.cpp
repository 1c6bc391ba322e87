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

TEST_F(ShowCursorThemes, WarnsWithoutOpeningTheBrowserWhenThereIsNothingToBrowse) {
    ModalDriver no_browser;

    write_developer_theme();  // a complete developer theme does not stand in for the user's folder
    window->show_cursor_themes();

    fs::create_directories(user_root);
    fs::remove_all(developer_folder);
    window->show_cursor_themes();

    write_cursor(developer_folder / "hand.cur");  // no developer stem
    write_cursor(user_root / "loose.cur");        // not a folder
    window->show_cursor_themes();

    fs::remove_all(user_root);
    write_text(user_root);  // the root is a file: the listing fails
    ::testing::internal::CaptureStderr();
    window->show_cursor_themes();
    const std::string errors = ::testing::internal::GetCapturedStderr();

    ASSERT_EQ(dialogs.shown.size(), 4u);
    EXPECT_EQ(dialogs.shown[0].text, QStringLiteral("光标主题目录不存在！"));
    EXPECT_EQ(dialogs.shown[1].text, QStringLiteral("光标主题文件不存在！"));
    EXPECT_EQ(dialogs.shown[2].text, QStringLiteral("光标主题文件不存在！"));
    EXPECT_TRUE(dialogs.shown[3].text.startsWith(QStringLiteral("显示主题对话框失败: "))) << dialogs.shown[3].text.toStdString();
    EXPECT_NE(errors.find("quorvel: error in show_cursor_themes: "), std::string::npos) << errors;
    for (const auto& shown : dialogs.shown) {
        EXPECT_EQ(shown.kind, "warning");
        EXPECT_EQ(shown.title, QStringLiteral("错误"));
        EXPECT_EQ(shown.parent, window.get());
    }
}

// A tile's caption is short; the whole name shows on hover, as the text it
// is, and a long caption keeps both of its ends.
TEST_F(ShowCursorThemes, ATilesWholeNameShowsOnHoverAsPlainText) {
    const std::string name = "<b>Material_Design_Cursors_Family_Dark";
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

TEST_F(ShowCursorThemes, OpensTheBrowserWithOneTilePerThemeThatHasAHandCursor) {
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
        if (name == "neon_blue" || name == "火焰" || name == "broken_hand") expected_order.push_back(name);
    }
    expected_order.push_back(quorvel::DEVELOPER_THEME_NAME);
    ASSERT_EQ(tiles.size(), expected_order.size());
    for (std::size_t i = 0; i < tiles.size(); ++i) EXPECT_EQ(tiles[i].theme.name, expected_order[i]);

    const std::map<std::string, std::pair<QString, bool>> shown{
        {"neon_blue", {"Neon Blue", true}},
        {"火焰", {"火焰", true}},
        {"broken_hand", {"Broken Hand", false}},  // the hand file is no picture: no icon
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
        EXPECT_EQ(list->count(), 0);  // a theme without a hand cursor gets no tile
        EXPECT_EQ(list->viewMode(), QListView::IconMode);
        EXPECT_EQ(list->iconSize(), QSize(80, 80));
        EXPECT_EQ(list->spacing(), 30);
        EXPECT_EQ(list->gridSize(), QSize(120, 140));
        EXPECT_EQ(list->resizeMode(), QListView::Adjust);
        EXPECT_EQ(list->movement(), QListView::Static);
        EXPECT_EQ(list->selectionMode(), QAbstractItemView::SingleSelection);

        QStringList buttons;
        for (auto* button : dialog.findChildren<QPushButton*>()) buttons << button->text();
        EXPECT_EQ(buttons, (QStringList{QStringLiteral("导入光标包"), QStringLiteral("恢复系统默认方案"),
                                        QStringLiteral("应用主题"), QStringLiteral("取消")}));
        quorvel::testing::reject_dialog(dialog);
    });
    window->show_cursor_themes();
    EXPECT_EQ(modal.steps_run(), 1);
}
