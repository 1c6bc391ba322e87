#include "cursor_tools/hotspot_dialog.h"
#include "cursor_tools/image_preview_widget.h"
#include "cursor_tools/multi_size_box.h"
#include "tests/cursor_tools/test_images.h"
#include "tests/cursor_tools/tool_window.h"
#include "tests/support/modal_driver.h"

#include <QDir>
#include <QSettings>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

namespace fs = std::filesystem;
using quorvel::testing::click_button;
using quorvel::testing::ModalDriver;
using quorvel::testing::reject_dialog;
using quorvel::testing::text_of;
using quorvel::testing::ToolWindow;
using quorvel::testing::write_png;

namespace {

const QString busy = QStringLiteral("(untouched)");

std::vector<char> bytes_of(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The hot spot stored in a CUR file.
QPoint hot_spot_of(const fs::path& cursor) {
    const auto bytes = bytes_of(cursor);
    auto u16 = [&](std::size_t at) { return static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8; };
    return {u16(10), u16(12)};
}

struct HotSpotCase {
    const char* name;
    std::optional<QPoint> press;  // on the 400 x 100 image, before the spins are set
    QPoint spins;
    QPoint written;
    friend void PrintTo(const HotSpotCase& c, std::ostream* out) { *out << c.name; }
};

class ImageToCursorHotSpot : public ::testing::TestWithParam<HotSpotCase> {};

}  // namespace

TEST_P(ImageToCursorHotSpot, WritesTheCursorWithTheHotSpotTheDialogGave) {
    const HotSpotCase& c = GetParam();
    ToolWindow w;
    const fs::path save = w.work_dir() / "Output" / "arrow.cur";
    w.dialogs.chosen_paths = {write_png(w.root / "wide.png", 400, 100), text_of(save)};
    ModalDriver modal;
    modal.then([&](QWidget& modal_widget) {
        auto& dialog = dynamic_cast<HotspotDialog&>(modal_widget);
        EXPECT_EQ(w.window->preview_widget, dialog.preview_widget);
        if (c.press) QTest::mouseClick(dialog.preview_widget, Qt::LeftButton, {}, *c.press);
        dialog.hot_x_spin->setValue(c.spins.x());
        dialog.hot_y_spin->setValue(c.spins.y());
        click_button(dialog, QStringLiteral("确定"));
    });

    w.window->convert_image_to_cursor();

    ASSERT_EQ(w.dialogs.summary(), (QStringList{"open:选择图片文件", "save:保存光标文件", "information:成功"}));
    EXPECT_EQ(w.dialogs.shown[2].text, QStringLiteral("图片转换为光标成功！"));
    EXPECT_EQ(bytes_of(save).size(), 4286u);
    EXPECT_EQ(hot_spot_of(save), c.written);
    EXPECT_EQ(w.status(), QStringLiteral("就绪"));
    EXPECT_EQ(w.window->preview_widget, nullptr);
}

// The window reads the formats of Qt's plug-ins beside the engine's own, in
// the preview and in the conversion alike.
TEST(ImageToCursor, AnImageOnlyAQtPlugInReadsBecomesACursor) {
    ToolWindow w;
    const fs::path save = w.work_dir() / "Output" / "arrow.cur";
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(QColor(20, 120, 220));
    ASSERT_TRUE(image.save(QString::fromStdString((w.root / "picture.ppm").string()), "PPM"));
    w.dialogs.chosen_paths = {QString::fromStdString((w.root / "picture.ppm").string()), text_of(save)};
    ModalDriver modal;
    modal.then([&](QWidget& dialog) { click_button(dialog, QStringLiteral("确定")); });

    w.window->convert_image_to_cursor();

    ASSERT_EQ(w.dialogs.summary(), (QStringList{"open:选择图片文件", "save:保存光标文件", "information:成功"}));
    EXPECT_EQ(bytes_of(save).size(), 4286u);
}

INSTANTIATE_TEST_SUITE_P(Cases, ImageToCursorHotSpot,
                         ::testing::Values(HotSpotCase{"AClickBeatsSpinsEditedAfterIt", QPoint(100, 100), {3, 4}, {16, 16}},
                                           HotSpotCase{"AClickInTheMarginLeavesItToTheSpins", QPoint(100, 125), {3, 4}, {3, 4}},
                                           HotSpotCase{"WithoutAClickTheSpinsDecide", std::nullopt, {31, 5}, {31, 5}},
                                           HotSpotCase{"UntouchedGivesTheTopLeftPixel", std::nullopt, {0, 0}, {0, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ImageToCursor, AsksForTheImageThenProposesCursorCurInTheOutputFolder) {
    ToolWindow w;
    w.window->convert_image_to_cursor();
    w.dialogs.chosen_paths = {write_png(w.root / "a.png", 8, 8)};
    w.window->convert_image_to_cursor();

    ASSERT_EQ(w.dialogs.summary(), (QStringList{"open:选择图片文件", "open:选择图片文件", "save:保存光标文件"}));
    EXPECT_EQ(w.dialogs.shown[0].text, QString());
    EXPECT_EQ(w.dialogs.shown[0].filter, QStringLiteral("图片文件 (*.png *.jpg *.jpeg *.bmp)"));
    EXPECT_EQ(w.dialogs.shown[0].parent, w.window.get());
    EXPECT_EQ(w.dialogs.shown[2].text, text_of(w.work_dir() / "Output" / "cursor.cur"));
    EXPECT_EQ(w.dialogs.shown[2].filter, QStringLiteral("光标文件 (*.cur)"));
}

TEST(ImageToCursor, CancellingAnyDialogWritesNothingAndLeavesTheStatusAlone) {
    for (int cancelled_at = 0; cancelled_at < 3; ++cancelled_at) {
        ToolWindow w;
        const fs::path save = w.work_dir() / "Output" / "cursor.cur";
        const QString image = write_png(w.root / "a.png", 8, 8);
        if (cancelled_at >= 1) w.dialogs.chosen_paths.push_back(image);
        if (cancelled_at >= 2) w.dialogs.chosen_paths.push_back(text_of(save));
        ModalDriver modal;
        if (cancelled_at == 2) modal.then(reject_dialog);
        w.window->status_label->setText(busy);

        w.window->convert_image_to_cursor();

        EXPECT_EQ(w.dialogs.shown.size(), static_cast<std::size_t>(std::min(cancelled_at + 1, 2))) << cancelled_at;
        EXPECT_FALSE(fs::exists(save)) << cancelled_at;
        EXPECT_EQ(w.status(), busy) << cancelled_at;
    }
}

namespace {

// Runs the whole operation on a small image, saving to `save`, with the
// default hot spot; returns the window for inspection.
void convert_to(ToolWindow& w, const fs::path& save, const QString& image) {
    w.dialogs.chosen_paths = {image, text_of(save)};
    ModalDriver modal;
    modal.then([](QWidget& dialog) { click_button(dialog, QStringLiteral("确定")); });
    w.window->convert_image_to_cursor();
}

}  // namespace

TEST(ImageToCursor, AVanishedSaveFolderIsMadeAgainBeforeTheProbe) {
    ToolWindow w;
    const fs::path save = w.root / "gone" / "deeper" / "x.cur";
    convert_to(w, save, write_png(w.root / "a.png", 8, 8));
    EXPECT_EQ(w.dialogs.summary().last(), QStringLiteral("information:成功"));
    EXPECT_EQ(bytes_of(save).size(), 4286u);
    EXPECT_FALSE(fs::exists(save.parent_path() / ".test_write_permission"));
}

TEST(ImageToCursor, AFolderThatRefusesWritingGetsThePermissionBoxAndNothingIsWritten) {
    ToolWindow w;
    // sysfs refuses new files to everyone, root included.
    convert_to(w, "/sys/kernel/x.cur", write_png(w.root / "a.png", 8, 8));
    ASSERT_EQ(w.dialogs.summary().last(), QStringLiteral("warning:权限错误"));
    EXPECT_EQ(w.dialogs.shown.back().text,
              QStringLiteral("没有权限写入目录: %1\n请尝试保存到桌面或文档文件夹。")
                  .arg(QDir::toNativeSeparators(QStringLiteral("/sys/kernel"))));
    EXPECT_EQ(w.dialogs.shown.back().parent, w.window.get());
    EXPECT_FALSE(fs::exists("/sys/kernel/x.cur"));
    EXPECT_EQ(w.status(), QStringLiteral("就绪"));
    EXPECT_EQ(w.handler_console(), "");
}

TEST(ImageToCursor, ASaveFolderThatCannotBeMadeGetsTheErrorBox) {
    ToolWindow w;
    std::ofstream(w.root / "a-file") << "x";
    convert_to(w, w.root / "a-file" / "x.cur", write_png(w.root / "a.png", 8, 8));
    ASSERT_EQ(w.dialogs.summary().last(), QStringLiteral("critical:错误"));
    EXPECT_TRUE(w.dialogs.shown.back().text.startsWith(QStringLiteral("保存文件时发生错误:\n"))) << w.dialogs.shown.back().text.toStdString();
    EXPECT_GT(w.dialogs.shown.back().text.size(), QStringLiteral("保存文件时发生错误:\n").size());
    EXPECT_EQ(w.status(), QStringLiteral("就绪"));
}

namespace {

// A file the conversion cannot read, made in `folder`; its path.
struct UnreadableCase {
    const char* name;
    std::function<fs::path(const fs::path& folder)> make;
    friend void PrintTo(const UnreadableCase& c, std::ostream* out) { *out << c.name; }
};

class ImageToCursorUnreadable : public ::testing::TestWithParam<UnreadableCase> {};

}  // namespace

TEST_P(ImageToCursorUnreadable, IsRefusedWithItsReasonBeforeTheHotSpotDialog) {
    ToolWindow w;
    const fs::path image = GetParam().make(w.root.path());
    const fs::path save = w.work_dir() / "Output" / "cursor.cur";
    w.dialogs.chosen_paths = {text_of(image), text_of(save)};
    ModalDriver no_dialog_expected;
    w.window->status_label->setText(busy);

    w.window->convert_image_to_cursor();

    ASSERT_EQ(w.dialogs.summary(), (QStringList{"open:选择图片文件", "save:保存光标文件", "warning:失败"}));
    const QStringList lines = w.dialogs.shown.back().text.split('\n');
    ASSERT_EQ(lines.size(), 2) << w.dialogs.shown.back().text.toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("图片转换为光标失败。"));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("cannot read the image ") + text_of(image) + ": "))
        << lines[1].toStdString();
    EXPECT_EQ(w.handler_console(), "图片转换失败: " + lines[1].toStdString() + "\n");
    EXPECT_FALSE(fs::exists(save));
    EXPECT_EQ(w.status(), busy);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ImageToCursorUnreadable,
    ::testing::Values(UnreadableCase{"NoImage",
                                     [](const fs::path& folder) {
                                         std::ofstream(folder / "text.png") << "not an image";
                                         return folder / "text.png";
                                     }},
                      UnreadableCase{"CutShort",
                                     [](const fs::path& folder) {
                                         const fs::path png = folder / "cut.png";
                                         write_png(png, 64, 64);
                                         fs::resize_file(png, fs::file_size(png) / 2);
                                         return png;
                                     }},
                      UnreadableCase{"Vanished", [](const fs::path& folder) { return folder / "gone.png"; }},
                      UnreadableCase{"Empty",
                                     [](const fs::path& folder) {
                                         std::ofstream(folder / "empty.png");
                                         return folder / "empty.png";
                                     }},
                      UnreadableCase{"AFolder",
                                     [](const fs::path& folder) {
                                         fs::create_directories(folder / "folder.png");
                                         return folder / "folder.png";
                                     }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ImageToCursor, AnImageGoneAfterTheDialogFailsWithTheEnginesReason) {
    ToolWindow w;
    const fs::path image = w.root / "a.png";
    write_png(image, 8, 8);
    const fs::path save = w.work_dir() / "Output" / "cursor.cur";
    w.dialogs.chosen_paths = {text_of(image), text_of(save)};
    ModalDriver modal;
    modal.then([&](QWidget& dialog) {
        fs::remove(image);
        click_button(dialog, QStringLiteral("确定"));
    });

    w.window->convert_image_to_cursor();

    ASSERT_EQ(w.dialogs.summary().last(), QStringLiteral("warning:失败"));
    const std::string console = w.handler_console();
    const std::string prefix = "图片转换失败: ";
    ASSERT_NE(console.find(prefix), std::string::npos) << console;
    const std::string reason = console.substr(console.find(prefix) + prefix.size());
    EXPECT_EQ(w.dialogs.shown.back().text.toStdString(), "图片转换为光标失败。\n" + reason.substr(0, reason.size() - 1));
    EXPECT_FALSE(fs::exists(save));
    EXPECT_EQ(w.status(), QStringLiteral("就绪"));
}

TEST(ImageToCursor, TheMultiSizeChoiceIsOffAtFirstThenRememberedForThisOperationAlone) {
    ToolWindow w;
    const QString image = write_png(w.root / "a.png", 300, 300);
    const fs::path save = w.root / "a.cur";
    std::vector<bool> shown_checked;
    const auto run = [&](bool tick) {
        w.dialogs.chosen_paths = {image, text_of(save)};
        ModalDriver modal;
        modal.then([&](QWidget& modal_widget) {
            auto& dialog = dynamic_cast<HotspotDialog&>(modal_widget);
            shown_checked.push_back(dialog.multi_size_box->isChecked());
            if (tick) dialog.multi_size_box->click();
            click_button(dialog, QStringLiteral("确定"));
        });
        w.window->convert_image_to_cursor();
        ASSERT_EQ(w.dialogs.summary().last(), QStringLiteral("information:成功"));
    };

    run(false);
    EXPECT_EQ(bytes_of(save).size(), 4286u);
    run(true);
    const auto bytes = bytes_of(save);
    ASSERT_GT(bytes.size(), 6u);
    EXPECT_EQ(bytes[4], 6) << "one entry per size";
    run(false);
    EXPECT_EQ(bytes_of(save), bytes);
    EXPECT_EQ(shown_checked, (std::vector<bool>{false, false, true}));
    EXPECT_TRUE(QSettings().value("image_to_cursor/multi_size").toBool());
    EXPECT_FALSE(QSettings().contains("gif_to_animated_cursor/multi_size"));
}
