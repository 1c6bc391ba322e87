// Importing a cursor pack through the window: the browser's button, a drop
// on the browser or the main window, and a path on the command line.

#include "app/application_paths.h"
#include "engine/cursor_kinds.h"
#include "formats/ani_writer.h"
#include "formats/cur_writer.h"
#include "formats/icon_container.h"
#include "formats/png.h"
#include "platform/files.h"
#include "platform/utf8.h"
#include "tests/packs/import_fixture.h"
#include "tests/packs/xcursor_theme_fixtures.h"
#include "tests/support/modal_driver.h"
#include "tests/themes/theme_fixture.h"
#include "themes/cursor_preview.h"
#include "themes/pack_preview_dialog.h"
#include "themes/theme_catalogue.h"

#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QDropEvent>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QTest>
#include <QUrl>

#include <fstream>
#include <functional>
#include <type_traits>

namespace fs = std::filesystem;
using quorvel::Theme;
using quorvel::testing::click_button;
using quorvel::testing::ModalDriver;
using quorvel::testing::ThemeTest;

namespace {

std::vector<std::uint8_t> cursor_bytes(std::uint8_t red) {
    return quorvel::encode_cur(quorvel::RgbaImage(32, 32, {red, 0, 0, 255}), 1, 1).bytes;
}

void write_bytes(const fs::path& file, const std::vector<std::uint8_t>& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

class PackImport : public ThemeTest {
protected:
    // A downloaded pack as Windows installs it: an .inf naming three roles,
    // one of them animated, under file names of the pack's own choosing.
    fs::path write_pack(const fs::path& folder_name = "Neon Pack") {
        const fs::path pack = root / "downloads" / folder_name;
        write_bytes(pack / "Pointer.cur", cursor_bytes(200));
        write_bytes(pack / "Link.CUR", cursor_bytes(100));
        const std::vector<std::vector<std::uint8_t>> frames{cursor_bytes(10), cursor_bytes(250)};
        write_bytes(pack / "Busy.ani", quorvel::encode_ani(frames, 6));
        std::ofstream(pack / "install.inf") << "[Version]\r\nsignature=\"$CHICAGO$\"\r\n"
                                               "[DefaultInstall]\r\nAddReg = Scheme.Reg\r\n"
                                               "[Scheme.Reg]\r\n"
                                               "HKCU,\"Control Panel\\Cursors\",Arrow,0x00020000,\"%10%\\%CUR_DIR%\\%pointer%\"\r\n"
                                               "HKCU,\"Control Panel\\Cursors\",Wait,0x00020000,\"%10%\\%CUR_DIR%\\%busy%\"\r\n"
                                               "HKCU,\"Control Panel\\Cursors\",Hand,0x00020000,\"%10%\\%CUR_DIR%\\%link%\"\r\n"
                                               "[Strings]\r\nCUR_DIR = \"Cursors\\Neon Pack\"\r\n"
                                               "SCHEME_NAME = \"Neon Pack\"\r\n"
                                               "pointer = \"pointer.cur\"\r\nbusy = \"Busy.ani\"\r\nlink = \"link.cur\"\r\n";
        return pack;
    }

    QMimeData* dragged(const fs::path& path) {
        auto* data = new QMimeData;
        // Byte for byte, as a file manager names a file in its URL.
        data->setUrls({quorvel::url_of(path)});
        return data;
    }

    // Drops `path` on `target` as a file manager would.
    void drop(QWidget& target, const fs::path& path) {
        std::unique_ptr<QMimeData> data(dragged(path));
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&target, &enter);
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent dropped(QPointF(10, 10), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&target, &dropped);
        EXPECT_TRUE(dropped.isAccepted());
    }

    // Checks the preview of write_pack's pack, then presses Enter in it.
    static void import_with_enter(QWidget& preview) {
        EXPECT_EQ(preview.windowTitle(), QStringLiteral("导入光标包"));
        EXPECT_EQ(preview.findChild<QLabel*>("pack_title")->text(), QStringLiteral("光标包: Neon Pack"));
        const auto* busy = preview.findChild<quorvel::CursorPreview*>(QStringLiteral("preview_%1").arg(quorvel::OCR_WAIT));
        ASSERT_TRUE(busy && busy->player());
        EXPECT_EQ(busy->player()->step_count(), 2);
        EXPECT_TRUE(preview.findChild<quorvel::CursorPreview*>(QStringLiteral("preview_%1").arg(quorvel::OCR_HAND)));
        EXPECT_FALSE(preview.findChild<quorvel::CursorPreview*>(QStringLiteral("preview_%1").arg(quorvel::OCR_HELP)));
        EXPECT_TRUE(preview.findChild<QLabel*>("empty_roles")->text().contains(QStringLiteral("帮助选择")));
        QTest::keyClick(&preview, Qt::Key_Return);
    }

    void expect_imported_theme(const std::string& name) {
        const fs::path folder = user_root / name;
        for (const char* file : {"normal.cur", "wait.ani", "hand.cur"}) {
            EXPECT_TRUE(fs::is_regular_file(folder / file)) << file;
        }
        EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 3);
    }

    // Notes the browser's selected theme in `selected`, then closes it.
    static ModalDriver::Step note_selection_and_cancel(std::string& selected) {
        return [&selected](QWidget& browser) {
            const auto* list = browser.findChild<QListWidget*>("theme_list");
            if (list->currentItem()) selected = list->currentItem()->data(Qt::UserRole).value<Theme>().name;
            click_button(browser, QStringLiteral("取消"));
        };
    }
};

TEST_F(PackImport, TheBrowsersButtonImportsTheChosenPackAndShowsItSelected) {
    const fs::path pack = write_pack();
    write_cursor(user_file("neon_blue", "hand.cur"));
    dialogs.chosen_paths.push_back(QString::fromStdString(quorvel::platform::utf8_of(pack / "install.inf")));

    std::string selected;
    ModalDriver modal;
    modal.then([](QWidget& browser) { click_button(browser, QStringLiteral("导入光标包")); })
        .then([](QWidget& preview) { import_with_enter(preview); })
        .then(note_selection_and_cancel(selected));
    window->show_cursor_themes();

    EXPECT_EQ(modal.steps_run(), 3);
    EXPECT_EQ(selected, "Neon Pack");
    expect_imported_theme("Neon Pack");
    EXPECT_EQ(window->status_label->text(), QStringLiteral("已导入光标包 Neon Pack"));
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].kind, QStringLiteral("open"));
    EXPECT_EQ(dialogs.shown[0].title, QStringLiteral("选择光标包"));
}

// A first run reaches the browser's own import button; the theme it brings
// replaces the note that the theme folder is missing.
TEST_F(PackImport, TheBrowsersButtonImportsTheFirstThemeOnAFirstRun) {
    const fs::path pack = write_pack();
    dialogs.chosen_paths.push_back(QString::fromStdString(quorvel::platform::utf8_of(pack / "install.inf")));

    bool note_before = false, note_after = true;
    std::string selected;
    ModalDriver modal;
    modal.then([&](QWidget& browser) {
             note_before = browser.findChild<QLabel*>("theme_note")->isVisible();
             click_button(browser, QStringLiteral("导入光标包"));
         })
        .then([](QWidget& preview) { import_with_enter(preview); })
        .then([&](QWidget& browser) {
            note_after = browser.findChild<QLabel*>("theme_note")->isVisible();
            note_selection_and_cancel(selected)(browser);
        });
    window->show_cursor_themes();

    EXPECT_EQ(modal.steps_run(), 3);
    EXPECT_TRUE(note_before);
    EXPECT_FALSE(note_after);
    EXPECT_EQ(selected, "Neon Pack");
    expect_imported_theme("Neon Pack");
}

// On a fresh install there is no theme folder yet: a pack dropped on the
// window creates it, and the browser opens on the new theme.
TEST_F(PackImport, APackDroppedOnTheWindowIsImportedWithoutAThemeFolder) {
    const fs::path pack = write_pack();
    ASSERT_FALSE(fs::exists(user_root));

    std::string selected;
    ModalDriver modal;
    modal.then([](QWidget& preview) { import_with_enter(preview); })
        .then(note_selection_and_cancel(selected));
    drop(*window, pack);
    QTRY_COMPARE_WITH_TIMEOUT(modal.steps_run(), 2, 5000);

    EXPECT_EQ(selected, "Neon Pack");
    expect_imported_theme("Neon Pack");
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(PackImport, APackDroppedOnTheBrowserTakesAFreeNameBesideATakenOne) {
    const fs::path pack = write_pack();
    write_cursor(user_file("Neon Pack", "hand.cur"));

    std::string selected;
    ModalDriver modal;
    modal.then([&](QWidget& browser) { drop(browser, pack); })
        .then([](QWidget& preview) { import_with_enter(preview); })
        .then(note_selection_and_cancel(selected));
    window->show_cursor_themes();

    EXPECT_EQ(modal.steps_run(), 3);
    EXPECT_EQ(selected, "Neon Pack (2)");
    expect_imported_theme("Neon Pack (2)");
    EXPECT_EQ(std::distance(fs::directory_iterator(user_root / "Neon Pack"), fs::directory_iterator()), 1);
}

TEST_F(PackImport, ThePackNamedOnTheCommandLineIsPreviewedAndCancellingWritesNothing) {
    const fs::path pack = write_pack();
    QString title;
    ModalDriver modal;
    modal.then([&](QWidget& preview) {
        title = preview.windowTitle();
        click_button(preview, QStringLiteral("取消"));
    });
    window->open_command_line_pack({quorvel::platform::utf8_of(pack)});

    EXPECT_EQ(title, QStringLiteral("导入光标包"));
    EXPECT_FALSE(fs::exists(user_root / "Neon Pack"));
    EXPECT_TRUE(dialogs.shown.empty());
}

// Cursors as large as the reader takes, sixteen blank 1024-pixel images
// each, a few KB to download: checking them takes long enough for the
// progress dialog, and cancelling it shows no preview and writes nothing.
TEST_F(PackImport, CancellingALongCheckOfAPackShowsNoPreviewAndWritesNothing) {
    const std::vector<std::uint8_t> blank = quorvel::encode_png(quorvel::RgbaImage(1024, 1024));
    const fs::path pack = root / "downloads" / "huge pack";
    const char* names[] = {"normal", "hand", "wait", "help", "text", "cross"};
    for (std::uint16_t role = 0; role < std::size(names); ++role) {
        // A hot spot of its own makes each file a content of its own.
        const std::vector<quorvel::icon_container::Entry> images(16, {0, 0, role, role, blank});
        write_bytes(pack / (std::string(names[role]) + ".cur"),
                    quorvel::icon_container::encode(quorvel::icon_container::TYPE_CURSOR, images));
    }
    QString shown_text;
    ModalDriver modal(std::chrono::seconds(30));
    modal.then([&](QWidget& progress) {
        shown_text = progress.findChild<QLabel*>()->text();
        click_button(progress, QStringLiteral("取消"));
    });
    window->import_cursor_pack(pack);

    EXPECT_EQ(modal.steps_run(), 1);
    EXPECT_TRUE(shown_text.startsWith(QStringLiteral("正在检查光标包 ")) && shown_text.endsWith(QStringLiteral(" / 6")))
        << shown_text.toStdString();
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_FALSE(fs::exists(user_root));
}

// The preview opens over what it was opened from, not in a corner of the
// screen; a parent near the screen's edge still leaves it whole on screen.
TEST(PackPreview, OpensCentredOnItsParentAndInsideTheScreen) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QSize parent_size(screen.width() - 200, screen.height() - 120);
    const struct {
        const char* name;
        QPoint parent_at;
        bool centred;
    } cases[] = {{"parent in the middle", QPoint(100, 60), true},
                 {"parent past the bottom right", screen.bottomRight() - QPoint(200, 150), false}};
    quorvel::packs::PackPreview pack;
    pack.plan.roles = {{quorvel::OCR_NORMAL, "a.cur"}};
    pack.cursors = {quorvel::CursorFile{}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget parent;
        parent.setGeometry(QRect(screen.topLeft() + c.parent_at, parent_size));
        parent.show();
        quorvel::PackPreviewDialog preview(&parent, pack);
        preview.show();
        const QRect placed = preview.frameGeometry();
        EXPECT_TRUE(screen.contains(placed)) << placed.x() << "," << placed.y();
        if (c.centred) {
            EXPECT_LE((placed.center() - parent.frameGeometry().center()).manhattanLength(), 2)
                << placed.x() << "," << placed.y();
        }
        EXPECT_EQ(preview.size(), QSize(640, 600).boundedTo(screen.size()));
    }
}

// A Linux name is bytes that need not be UTF-8 (an old archive unpacked, a
// disk from another system): such a pack is found every way in, never "not
// found" for a name QString cannot hold.
TEST_F(PackImport, APackUnderANameThatIsNotUtf8IsFoundEveryWayIn) {
    if constexpr (std::is_same_v<fs::path::value_type, wchar_t>) GTEST_SKIP() << "Windows names are UTF-16";
    const fs::path pack = write_pack(std::string("Neon \xff\xfe Pack"));
    // The browser opens on a theme there is.
    write_cursor(user_file("neon_blue", "hand.cur"));
    const struct {
        const char* name;
        bool through_browser;
        std::function<void()> open;
    } ways[] = {
        {"the command line", false, [&] { window->open_command_line_pack({pack.string()}); }},
        {"a drop", false, [&] { drop(*window, pack); }},
        {"the browser's dialog", true,
         [&] {
             dialogs.chosen_paths.push_back(quorvel::qstring_of(pack / "install.inf"));
             window->show_cursor_themes();
         }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        QString title;
        ModalDriver modal;
        const auto press = [](const QString& button) { return [button](QWidget& w) { click_button(w, button); }; };
        if (way.through_browser) modal.then(press(QStringLiteral("导入光标包")));
        modal.then([&](QWidget& preview) {
            title = preview.windowTitle();
            click_button(preview, QStringLiteral("取消"));
        });
        // Back in the browser, which stays open.
        if (way.through_browser) modal.then(press(QStringLiteral("取消")));
        way.open();
        QTRY_VERIFY_WITH_TIMEOUT(!title.isEmpty(), 5000);
        EXPECT_EQ(title, QStringLiteral("导入光标包"));
        for (const auto& shown : dialogs.shown) EXPECT_EQ(shown.kind, QStringLiteral("open")) << shown.text.toStdString();
    }
}

TEST_F(PackImport, APackWithoutAUsableCursorIsRefusedWithItsFilesReasons) {
    const fs::path pack = root / "downloads" / "empty pack";
    write_text(pack / "arrow.cur");
    window->import_cursor_pack(pack);

    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].kind, QStringLiteral("warning"));
    EXPECT_EQ(dialogs.shown[0].title, QStringLiteral("导入失败"));
    EXPECT_TRUE(dialogs.shown[0].text.contains(QStringLiteral("arrow.cur: "))) << dialogs.shown[0].text.toStdString();
    EXPECT_FALSE(fs::exists(user_root));
}

}  // namespace

namespace {

void write_bytes(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

}  // namespace

// An installed Xcursor theme is chosen by its name, shown as written, and
// goes through the same preview and import as a pack; without installed
// themes the button is not there at all.
TEST_F(PackImport, TheBrowserImportsAnInstalledXcursorThemeChosenByName) {
    const fs::path icons = root / "icons";
    write_bytes(icons / "Neon" / "index.theme", "[Icon Theme]\nName=<b>霓虹</b>\n");
    write_bytes(icons / "Neon" / "cursors" / "left_ptr", quorvel::testing::still_xcursor());
    write_bytes(icons / "Neon" / "cursors" / "hand2", quorvel::testing::still_xcursor(0xff00ff00));
    write_bytes(icons / "Neon" / "cursors" / "watch", quorvel::testing::animated_xcursor());
    os.theme_folders = {icons};

    QStringList listed;
    QString plain_preview_title;
    std::string selected;
    ModalDriver modal;
    modal.then([](QWidget& browser) { click_button(browser, QStringLiteral("导入已安装的主题")); })
        .then([&](QWidget& chooser) {
            const auto* list = chooser.findChild<QListWidget*>("installed_theme_list");
            for (int row = 0; list && row < list->count(); ++row) listed << list->item(row)->text();
            QTest::keyClick(&chooser, Qt::Key_Return);
        })
        .then([&](QWidget& preview) {
            const auto* title = preview.findChild<QLabel*>("pack_title");
            if (title && title->textFormat() == Qt::PlainText) plain_preview_title = title->text();
            EXPECT_TRUE(preview.findChild<QLabel*>("unused_files")->text().contains(QStringLiteral("尺寸 512 超过 256 像素")));
            EXPECT_EQ(preview.findChild<QLabel*>("role_source")->text(),
                      QStringLiteral("Linux 光标主题 (Xcursor)，角色按 X 光标名称确定"));
            QTest::keyClick(&preview, Qt::Key_Return);
        })
        .then(note_selection_and_cancel(selected));
    window->show_cursor_themes();

    EXPECT_EQ(modal.steps_run(), 4);
    EXPECT_EQ(listed, (QStringList{QStringLiteral("<b>霓虹</b>  (") + QDir::toNativeSeparators(quorvel::qstring_of(icons / "Neon")) +
                                   QStringLiteral(")")}));
    EXPECT_EQ(plain_preview_title, QStringLiteral("光标主题: <b>霓虹</b>"));
    EXPECT_EQ(selected, "_b_霓虹__b_");
    EXPECT_EQ(quorvel::testing::entries_of(user_root / quorvel::platform::path_from_utf8("_b_霓虹__b_")),
              (std::set<std::string>{"normal.cur", "hand.cur", "wait.ani"}));
}
