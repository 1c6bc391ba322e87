// The theme studio driven through the real window on an X desktop with a
// window manager: a theme of three roles made from two images and a GIF, a
// fourth dropped on its tile and given its missing sizes, a hot spot moved,
// saved, and applied with "应用主题"; a program started afterwards shows the
// new pointers. With QUORVEL_SCREENSHOTS set, the screen is saved there at
// each stage, to be looked at.

#include "app/application_paths.h"
#include "app/dialogs.h"
#include "app/main_window.h"
#include "cursor_tools/hotspot_dialog.h"
#include "cursor_tools/image_preview_widget.h"
#include "cursor_tools/multi_size_box.h"
#include "engine/cursor_kinds.h"
#include "formats/cur_writer.h"
#include "formats/xcursor_names.h"
#include "tests/platform/x11/desktop_actions.h"
#include "tests/support/gif_writer.h"
#include "tests/support/modal_driver.h"
#include "tests/support/scripted_dialogs.h"
#include "theme_studio/hot_spot_view.h"
#include "theme_studio/role_grid.h"
#include "theme_studio/studio_dialog.h"

#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

namespace {

namespace fs = std::filesystem;
using quorvel::testing::click_button;
using quorvel::testing::ModalDriver;
using quorvel::theme_studio::RoleGrid;
using quorvel::theme_studio::StudioDialog;

constexpr std::uint32_t red = 0xffc81e1e, green = 0xff1eb43c, blue = 0xff2850dc, purple = 0xff8c28b4;

void screenshot(const char* stage) {
    const char* folder = std::getenv("QUORVEL_SCREENSHOTS");
    if (!folder) return;
    QTest::qWait(200);  // let the window manager and the repaint settle
    QGuiApplication::primaryScreen()->grabWindow(0).save(QString::fromUtf8(folder) + "/" + stage + ".png");
}

fs::path write_png(const fs::path& file, std::uint32_t argb, int side) {
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(QColor::fromRgba(argb));
    EXPECT_TRUE(image.save(QString::fromStdString(file.string()), "PNG"));
    return file;
}

// Two 32-pixel frames, blue then yellow.
fs::path write_gif(const fs::path& file) {
    std::vector<quorvel::testing::GifFrame> frames;
    for (const std::uint8_t colour : {1, 2}) frames.push_back({0, 0, 32, 32, std::vector<std::uint8_t>(32 * 32, colour)});
    quorvel::testing::write_gif(file, 32, 32, {{0, 0, 0}, {0x28, 0x50, 0xdc}, {0xf0, 0xe0, 0x20}}, frames);
    return file;
}

fs::path write_large_cursor(const fs::path& file) {
    const auto bytes = quorvel::encode_cur(quorvel::RgbaImage(128, 128, quorvel::Rgba{0x8c, 0x28, 0xb4, 255}), 10, 10).bytes;
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return file;
}

// A click on `role`'s tile, then on the role action `name` below the tiles.
void act_on_role(StudioDialog& studio, std::uint32_t role, const char* name) {
    RoleGrid* grid = studio.role_grid();
    QTest::mouseClick(grid, Qt::LeftButton, {}, grid->tile_rect(role).center());
    QTest::mouseClick(studio.findChild<QPushButton*>(name), Qt::LeftButton);
}

// The hot-spot picker: a press at `at` on its preview, every size or one, OK.
ModalDriver::Step pick_hot_spot(QPoint at, bool every_size) {
    return [=](QWidget& shown) {
        auto* picker = qobject_cast<HotspotDialog*>(&shown);
        ASSERT_TRUE(picker) << shown.metaObject()->className();
        QTest::mouseClick(picker->preview_widget, Qt::LeftButton, {}, at);
        picker->multi_size_box->setChecked(every_size);
        click_button(*picker, QStringLiteral("确定"));
    };
}

TEST(StudioOnTheDesktop, AThemeMadeFromImagesAndAGifIsCheckedRepairedSavedAndApplied) {
    const fs::path home = std::getenv("HOME");
    fs::create_directories(home / "Documents/Quorvel/CursorThemes");
    const fs::path downloads = home / "Downloads";
    fs::create_directories(downloads);
    quorvel::testing::ScriptedDialogs dialogs;
    dialogs.chosen_paths = {QString::fromStdString(write_png(downloads / "arrow.png", red, 64).string()),
                            QString::fromStdString(write_png(downloads / "hand.png", green, 48).string()),
                            QString::fromStdString(write_gif(downloads / "busy.gif").string())};
    const fs::path large = write_large_cursor(downloads / "beam.cur");
    // A theme in the making from before, without a hand yet: listed all the same.
    fs::create_directories(home / "Documents/Quorvel/CursorThemes/in_progress");
    write_large_cursor(home / "Documents/Quorvel/CursorThemes/in_progress/normal.cur");
    quorvel::ScopedDialogs use_dialogs(dialogs);
    QuorvelGUI window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    const auto on_studio = [](const std::function<void(StudioDialog&)>& then) {
        return [then](QWidget& shown) {
            auto* studio = qobject_cast<StudioDialog*>(&shown);
            ASSERT_TRUE(studio) << shown.metaObject()->className();
            then(*studio);
        };
    };
    ModalDriver modal(std::chrono::seconds(20));
    modal.then([](QWidget& browser) { click_button(browser, QStringLiteral("新建主题")); })
        .then([](QWidget& ask) {
            ask.findChild<QLineEdit*>()->setText(QStringLiteral("Studio Made"));
            QTest::keyClick(&ask, Qt::Key_Return);
        })
        .then(on_studio([](StudioDialog& s) { act_on_role(s, quorvel::OCR_NORMAL, "from_image_button"); }))
        .then(pick_hot_spot(QPoint(100, 100), true))
        .then(on_studio([](StudioDialog& s) { act_on_role(s, quorvel::OCR_HAND, "from_image_button"); }))
        .then(pick_hot_spot(QPoint(60, 40), false))
        .then(on_studio([](StudioDialog& s) { act_on_role(s, quorvel::OCR_WAIT, "from_gif_button"); }))
        .then([](QWidget& options) { click_button(options, QStringLiteral("确定")); })
        .then(on_studio([&](StudioDialog& s) {
            screenshot("studio-three-roles");
            // On the text-selection tile while the wait role is chosen.
            RoleGrid& grid = *s.role_grid();
            quorvel::testing::drop_path(grid, large, grid.tile_rect(quorvel::OCR_IBEAM).center());
            QTest::qWait(100);  // the drop is taken once the drag has ended
            EXPECT_TRUE(s.model().role(quorvel::OCR_IBEAM)->file);
            s.choose(quorvel::OCR_IBEAM);
            QTest::mouseClick(s.findChild<QPushButton*>("sizes_button"), Qt::LeftButton);
            s.choose(quorvel::OCR_NORMAL);
            auto* view = s.hot_spot_view();
            QTest::mouseClick(view, Qt::LeftButton, {}, view->place_of(QPoint(128, 64)));
            screenshot("studio-repaired");
            click_button(s, QStringLiteral("保存"));
            click_button(s, QStringLiteral("关闭"));
        }))
        .then([](QWidget& browser) {
            screenshot("browser-after-save");
            const auto* list = browser.findChild<QListWidget*>("theme_list");
            EXPECT_EQ(list->findItems(QStringLiteral("In Progress"), Qt::MatchExactly).size(), 1);
            const auto* item = list->currentItem();
            EXPECT_TRUE(item && item->text() == QStringLiteral("Studio Made"));
            click_button(browser, QStringLiteral("应用主题"));
        });
    window.show_cursor_themes();

    EXPECT_EQ(modal.steps_run(), 10);
    ASSERT_FALSE(dialogs.shown.empty());
    EXPECT_EQ(dialogs.shown.back().title, QStringLiteral("成功")) << dialogs.summary().join(' ').toStdString();
    const fs::path saved = home / "Documents/Quorvel/CursorThemes/Studio Made";
    for (const char* file : {"normal.cur", "hand.cur", "wait.ani", "ibeam.cur"}) EXPECT_TRUE(fs::exists(saved / file)) << file;

    for (const auto& [role, colour] : std::map<std::uint32_t, std::uint32_t>{
             {quorvel::OCR_NORMAL, red}, {quorvel::OCR_HAND, green}, {quorvel::OCR_IBEAM, purple}}) {
        const char* name = quorvel::x_cursor_names(role).front();
        EXPECT_EQ(quorvel::testing::pointer_centre_for(name), colour) << name;
    }
    // The GIF's two frames, in their order.
    EXPECT_EQ(quorvel::testing::theme_frame_centres(quorvel::x_cursor_names(quorvel::OCR_WAIT).front(), "Quorvel", 24),
              (std::vector<std::uint32_t>{blue, 0xfff0e020}));
}

}  // namespace
