#include "formats/gif_reader.h"
#include "engine/animated_cursor.h"
#include "formats/cursor_reader.h"
#include "engine/input_file.h"
#include "tests/support/modal_driver.h"
#include "tests/cursor_tools/test_images.h"
#include "tests/cursor_tools/tool_window.h"
#include "tests/support/gif_writer.h"
#include "tests/support/plain_text.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QSettings>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

namespace fs = std::filesystem;
using quorvel::testing::GifFrame;
using quorvel::testing::reject_dialog;
using quorvel::testing::text_of;
using quorvel::testing::ToolWindow;

namespace {

std::vector<std::uint8_t> bytes_of(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A `count`-frame animation on a 48 x 40 canvas: a square moving over a
// transparent background, half the frames disposed to the background.
void write_animation(const fs::path& path, int count) {
    const std::vector<quorvel::testing::GifColour> palette{{0, 0, 0}, {250, 30, 30}, {30, 30, 250}, {240, 240, 240}};
    std::vector<GifFrame> frames;
    for (int i = 0; i < count; ++i) {
        GifFrame frame{2 * i, i, 16, 16, std::vector<std::uint8_t>(256, static_cast<std::uint8_t>(1 + i % 3)),
                       i % 2 ? 2 : 1};
        frame.indices[0] = 0;
        frame.transparent_index = 0;
        frames.push_back(frame);
    }
    quorvel::testing::write_gif(path, 48, 40, palette, frames);
}

// `count` one-pixel frames on a `side` x `side` screen: tiny to store, yet
// every frame is composed and shrunk over the whole screen.
void write_dots_on_a_large_screen(const fs::path& path, int side, int count) {
    std::vector<GifFrame> frames;
    for (int i = 0; i < count; ++i) frames.push_back({i % side, 0, 1, 1, {1}, 1});
    quorvel::testing::write_gif(path, side, side, {{0, 0, 0}, {255, 255, 255}}, frames);
}

// Answers the options dialog as the user would, with the check box as given.
quorvel::testing::ModalDriver::Step start_with(bool multi_size) {
    return [multi_size](QWidget& dialog) {
        auto* box = dialog.findChild<QCheckBox*>("multi_size_box");
        ASSERT_TRUE(box);
        box->setChecked(multi_size);
        quorvel::testing::click_button(dialog, QStringLiteral("确定"));
    };
}

// Runs the whole conversion, its options dialog answered on the way. Only
// that dialog is answered: a progress dialog that a slow run brings up is
// left to close by itself, as it does for the user.
void convert(ToolWindow& w, bool multi_size = false) {
    QTimer watch;
    bool answered = false;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (answered || !modal || modal->windowTitle() != QStringLiteral("动图转动态光标文件")) return;
        answered = true;
        start_with(multi_size)(*modal);
    });
    watch.start(5);
    w.window->convert_gif_to_animated_cursor();
    EXPECT_TRUE(answered) << "the options dialog came up";
}

}  // namespace

TEST(GifToAnimatedCursor, TurnsEveryFrameIntoACursorFrameAndReportsTheFiles) {
    ToolWindow w;
    const fs::path gif = w.root / "spin.gif";
    write_animation(gif, 12);
    const fs::path save = w.root / "saved" / "spin.ani";
    fs::create_directories(save.parent_path());
    w.dialogs.chosen_paths = {text_of(gif), text_of(save)};

    convert(w);

    ASSERT_EQ(w.dialogs.summary(), (QStringList{"open:选择GIF动图文件", "save:保存动态光标文件", "information:成功"}));
    EXPECT_EQ(w.dialogs.shown[0].text, QString());
    EXPECT_EQ(w.dialogs.shown[0].filter, QStringLiteral("GIF文件 (*.gif)"));
    EXPECT_EQ(w.dialogs.shown[1].text, text_of(w.work_dir() / "Output" / "spin.ani"));
    EXPECT_EQ(w.dialogs.shown[1].filter, QStringLiteral("动画光标文件 (*.ani)"));
    EXPECT_EQ(w.dialogs.shown[2].text,
              QStringLiteral("GIF转换为动态光标成功！\n输入文件: spin.gif\n输出文件: spin.ani\n帧数: 12\n保存位置: ") +
                  text_of(save.parent_path()));
    EXPECT_EQ(w.dialogs.shown[2].parent, w.window.get());
    EXPECT_EQ(w.os.status_seen.value(0), QStringLiteral("正在将GIF转换为动态光标..."));
    EXPECT_EQ(w.status(), QStringLiteral("就绪"));
    EXPECT_NE(w.handler_console().find("提取到 12 帧\n"), std::string::npos);

    const auto read = quorvel::read_cursor_file(bytes_of(save));
    ASSERT_TRUE(read.ok()) << read.error;
    EXPECT_EQ(read.file.frames.size(), 12u);
    for (const auto& frame : read.file.frames) {
        EXPECT_EQ(frame.image.width(), 32);
        EXPECT_EQ(frame.hot_x, 16);
        EXPECT_EQ(frame.hot_y, 16);
    }
    // 100 ms is 6 jiffies.
    EXPECT_EQ(read.file.rates_jiffies, std::vector<std::uint32_t>(12, 6));
}

TEST(GifToAnimatedCursor, FramesReducedAsTheyAreTakenOutGiveTheFileTheFullFramesWould) {
    ToolWindow w;
    const fs::path gif = w.root / "spin.gif";
    write_animation(gif, 5);
    w.dialogs.chosen_paths = {text_of(gif), text_of(w.root / "reduced.ani")};
    convert(w);

    std::vector<quorvel::AnimationFrame> full_frames;
    const auto input = quorvel::read_input_file(gif);
    quorvel::GifReader reader(*input);
    while (reader.next_frame()) full_frames.emplace_back(reader.frame());
    ASSERT_EQ(full_frames.size(), 5u);
    ASSERT_TRUE(quorvel::create_animated_cursor(full_frames, w.root / "full.ani"));

    EXPECT_EQ(bytes_of(w.root / "reduced.ani"), bytes_of(w.root / "full.ani"));
}

TEST(GifToAnimatedCursor, TheOptionsComeBeforeTheWorkAndTheMultiSizeChoiceIsRememberedForThisOperationAlone) {
    ToolWindow w;
    // Two one-pixel frames: enlarged to every size well before a progress
    // dialog would come up, even in a slow build.
    write_dots_on_a_large_screen(w.root / "a.gif", 1, 2);
    std::vector<bool> shown_checked;
    QString files;
    const auto run = [&](const std::function<void(QDialog&)>& answer) {
        w.dialogs.chosen_paths = {text_of(w.root / "a.gif"), text_of(w.root / "a.ani")};
        quorvel::testing::ModalDriver modal;
        modal.then([&](QWidget& widget) {
            auto& dialog = dynamic_cast<QDialog&>(widget);
            EXPECT_EQ(dialog.windowTitle(), QStringLiteral("动图转动态光标文件"));
            EXPECT_EQ(dialog.parentWidget(), w.window.get());
            files = dialog.findChild<QLabel*>("files_label")->text();
            auto* box = dialog.findChild<QCheckBox*>("multi_size_box");
            EXPECT_EQ(box->text(), QStringLiteral("多尺寸 (高分屏)"));
            shown_checked.push_back(box->isChecked());
            answer(dialog);
        });
        w.window->convert_gif_to_animated_cursor();
    };
    const auto frame_sizes = [&] {
        return quorvel::read_cursor_file(bytes_of(w.root / "a.ani")).file.frame_sizes.at(0).size();
    };

    // Enter starts the work as it is.
    run([](QDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_Return); });
    EXPECT_EQ(files, QStringLiteral("输入文件: a.gif\n输出文件: a.ani"));
    EXPECT_EQ(frame_sizes(), 1u);
    run([](QDialog& dialog) {
        dialog.findChild<QCheckBox*>("multi_size_box")->click();
        quorvel::testing::click_button(dialog, QStringLiteral("确定"));
    });
    EXPECT_EQ(frame_sizes(), 6u);
    EXPECT_EQ(w.dialogs.summary().last(), QStringLiteral("information:成功"));

    // A cancel here is quiet, before anything is read or written.
    fs::remove(w.root / "a.ani");
    w.dialogs.shown.clear();
    const auto console_before = w.handler_console().size();
    w.window->status_label->setText("(untouched)");
    run([](QDialog& dialog) { quorvel::testing::click_button(dialog, QStringLiteral("取消")); });
    EXPECT_EQ(w.dialogs.summary(), (QStringList{"open:选择GIF动图文件", "save:保存动态光标文件"}));
    EXPECT_EQ(w.handler_console().substr(console_before), "用户取消了转换\n");
    EXPECT_FALSE(fs::exists(w.root / "a.ani"));
    EXPECT_EQ(w.status(), QStringLiteral("(untouched)"));

    EXPECT_EQ(shown_checked, (std::vector<bool>{false, false, true}));
    EXPECT_TRUE(QSettings().value("gif_to_animated_cursor/multi_size").toBool());
    EXPECT_FALSE(QSettings().contains("image_to_cursor/multi_size"));
}

// 100 ms a frame, as the button always wrote, unless the options dialog is
// asked to keep the GIF's own delays, each rounded to its nearest jiffy.
TEST(GifToAnimatedCursor, KeepsTheGifsOwnDelaysOnlyWhenAsked) {
    ToolWindow w;
    std::vector<GifFrame> frames{{0, 0, 1, 1, {1}, 1}, {0, 0, 1, 1, {2}, 1}};
    frames[0].delay_centiseconds = 5;   // 50 ms: 3 jiffies
    frames[1].delay_centiseconds = 50;  // 500 ms: 30 jiffies
    quorvel::testing::write_gif(w.root / "a.gif", 1, 1, {{0, 0, 0}, {255, 255, 255}, {9, 9, 9}}, frames);
    struct Case {
        bool own_delays;
        std::vector<std::uint32_t> rates;
    };
    for (const Case& each : {Case{false, {6, 6}}, Case{true, {3, 30}}}) {
        w.dialogs.chosen_paths = {text_of(w.root / "a.gif"), text_of(w.root / "a.ani")};
        bool offered_off = false;
        quorvel::testing::ModalDriver modal;
        modal.then([&](QWidget& dialog) {
            auto* box = dialog.findChild<QCheckBox*>("own_delays_box");
            ASSERT_TRUE(box);
            offered_off = !box->isChecked();
            box->setChecked(each.own_delays);
            quorvel::testing::click_button(dialog, QStringLiteral("确定"));
        });
        w.window->convert_gif_to_animated_cursor();
        EXPECT_TRUE(offered_off) << "off unless asked for, every time";
        EXPECT_EQ(quorvel::read_cursor_file(bytes_of(w.root / "a.ani")).file.rates_jiffies, each.rates);
    }
}

TEST(GifToAnimatedCursor, ProposesTheGifsNameWithAniAndCancelsQuietly) {
    ToolWindow w;
    w.window->status_label->setText("(untouched)");
    w.window->convert_gif_to_animated_cursor();
    EXPECT_EQ(w.handler_console(), "用户取消了选择GIF文件\n");

    w.dialogs.chosen_paths = {text_of(w.root / "walk.cycle.gif")};
    w.window->convert_gif_to_animated_cursor();
    w.dialogs.chosen_paths = {text_of(w.root / ".gif")};
    w.window->convert_gif_to_animated_cursor();

    ASSERT_EQ(w.dialogs.shown.size(), 5u);
    EXPECT_EQ(w.dialogs.shown[2].text, text_of(w.work_dir() / "Output" / "walk.cycle.ani"));
    EXPECT_EQ(w.dialogs.shown[4].text, text_of(w.work_dir() / "Output" / ".gif.ani"));
    EXPECT_EQ(w.handler_console(), "用户取消了选择GIF文件\n用户取消了保存\n用户取消了保存\n");
    EXPECT_EQ(w.status(), QStringLiteral("(untouched)"));
}

TEST(GifToAnimatedCursor, FewerThanTwoFramesWarnAndWriteNothing) {
    ToolWindow w;
    const fs::path one_frame = w.root / "still.gif";
    write_animation(one_frame, 1);
    // A PNG named .gif opens by its content and is one frame too.
    quorvel::testing::write_png(w.root / "photo.png", 20, 10);
    fs::rename(w.root / "photo.png", w.root / "photo.gif");

    for (const fs::path& gif : {one_frame, w.root / "photo.gif"}) {
        w.dialogs.shown.clear();
        w.dialogs.chosen_paths = {text_of(gif), text_of(w.root / "out.ani")};
        convert(w);
        ASSERT_EQ(w.dialogs.summary().last(), QStringLiteral("warning:警告")) << gif;
        EXPECT_EQ(w.dialogs.shown.back().text, QStringLiteral("GIF文件至少需要2帧才能创建动画光标"));
        EXPECT_FALSE(fs::exists(w.root / "out.ani"));
        EXPECT_EQ(w.status(), QStringLiteral("就绪"));
    }
    EXPECT_EQ(w.handler_console(), "");
}

TEST(GifToAnimatedCursor, AGifCutInTheMiddleFailsWithItsReasonAndWritesNothing) {
    ToolWindow w;
    write_animation(w.root / "whole.gif", 6);
    auto bytes = bytes_of(w.root / "whole.gif");
    bytes.resize(bytes.size() / 2);
    std::ofstream(w.root / "cut.gif", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                              static_cast<std::streamsize>(bytes.size()));
    w.dialogs.chosen_paths = {text_of(w.root / "cut.gif"), text_of(w.root / "out.ani")};

    convert(w);

    ASSERT_EQ(w.dialogs.summary().last(), QStringLiteral("critical:错误"));
    const QString error = w.dialogs.shown.back().text.section('\n', 1);
    EXPECT_TRUE(error.startsWith("Failed to read from given file (frame ")) << error.toStdString();
    EXPECT_EQ(w.dialogs.shown.back().text, QStringLiteral("处理GIF文件失败:\n") + error);
    EXPECT_EQ(w.handler_console(), "处理GIF文件失败: " + error.toStdString() + "\n");
    EXPECT_FALSE(fs::exists(w.root / "out.ani"));
    EXPECT_EQ(w.status(), QStringLiteral("就绪"));
}

TEST(GifToAnimatedCursor, AWriterFailureShowsItsOwnLinesAndTheWarning) {
    ToolWindow w;
    write_animation(w.root / "a.gif", 3);
    w.dialogs.chosen_paths = {text_of(w.root / "a.gif"), text_of(w.root / "no-such-folder" / "a.ani")};

    convert(w);

    ASSERT_EQ(w.dialogs.summary().last(), QStringLiteral("warning:警告"));
    // The box gives the writer's reason on a line of its own, as the console does.
    const QString text = w.dialogs.shown.back().text;
    EXPECT_TRUE(text.startsWith(QStringLiteral("GIF转换为动态光标失败\n创建动画光标失败: "))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("no-such-folder"))) << text.toStdString();
    EXPECT_NE(w.handler_console().find("提取到 3 帧\n"), std::string::npos);
    EXPECT_NE(w.handler_console().find(text.section('\n', 1).toStdString() + "\n"), std::string::npos);
    EXPECT_EQ(w.status(), QStringLiteral("就绪"));
}

TEST(GifToAnimatedCursor, AWorkDirectoryThatCannotBeMadeAgainGivesWayToHomeForTheRestOfTheRun) {
    ToolWindow w;
    w.window->work_dir = QStringLiteral("/sys/quorvel-gone");
    w.dialogs.chosen_paths = {text_of(w.root / "a.gif")};
    w.window->convert_gif_to_animated_cursor();

    EXPECT_EQ(w.window->work_dir, text_of(w.root / "home"));
    EXPECT_EQ(w.dialogs.shown.back().text, text_of(w.root / "home" / "Output" / "a.ani"));
    EXPECT_TRUE(fs::is_directory(w.root / "home" / "Output"));
}

TEST(GifToAnimatedCursor, AVanishedWorkDirectoryIsMadeAgainAndAnUnmakeableOutputFolderFallsBackToIt) {
    ToolWindow w;
    fs::remove_all(w.work_dir());
    w.dialogs.chosen_paths = {text_of(w.root / "a.gif")};
    w.window->convert_gif_to_animated_cursor();
    EXPECT_EQ(w.dialogs.shown.back().text, text_of(w.work_dir() / "Output" / "a.ani"));
    EXPECT_TRUE(fs::is_directory(w.work_dir() / "Output"));

    fs::remove_all(w.work_dir() / "Output");
    std::ofstream(w.work_dir() / "Output") << "a file in the folder's place";
    w.dialogs.chosen_paths = {text_of(w.root / "a.gif")};
    w.window->convert_gif_to_animated_cursor();
    EXPECT_EQ(w.dialogs.shown.back().text, text_of(w.work_dir() / "a.ani"));
    EXPECT_EQ(w.window->work_dir, text_of(w.work_dir()));
}

TEST(GifToAnimatedCursor, AnAnimationTooLargeToComposeIsRefusedBeforeItsFramesAreDecoded) {
    ToolWindow w;
    write_dots_on_a_large_screen(w.root / "dots.gif", 8192, 100);
    w.dialogs.chosen_paths = {text_of(w.root / "dots.gif"), text_of(w.root / "out.ani")};

    convert(w);

    ASSERT_EQ(w.dialogs.summary().last(), QStringLiteral("critical:错误"));
    EXPECT_TRUE(w.dialogs.shown.back().text.startsWith(
        QStringLiteral("处理GIF文件失败:\nthe animation is too large to convert: 100 frames of 8192x8192 pixels")))
        << w.dialogs.shown.back().text.toStdString();
    EXPECT_FALSE(fs::exists(w.root / "out.ani"));
    EXPECT_EQ(w.status(), QStringLiteral("就绪"));
}

TEST(GifToAnimatedCursor, ALongConversionShowsItsFramesAndCancellingItWritesNothing) {
    ToolWindow w;
    write_dots_on_a_large_screen(w.root / "dots.gif", 800, 400);
    w.dialogs.chosen_paths = {text_of(w.root / "dots.gif"), text_of(w.root / "out.ani")};
    QString shown_text;
    quorvel::testing::ModalDriver modal(std::chrono::seconds(20));
    modal.then(start_with(false));
    modal.then([&](QWidget& dialog) {
        shown_text = dialog.findChild<QLabel*>()->text();
        quorvel::testing::click_button(dialog, QStringLiteral("取消"));
    });

    w.window->convert_gif_to_animated_cursor();

    EXPECT_TRUE(shown_text.startsWith(QStringLiteral("正在转换帧 ")) && shown_text.endsWith(QStringLiteral(" / 400")))
        << shown_text.toStdString();
    EXPECT_EQ(w.handler_console(), "用户取消了转换\n");
    EXPECT_EQ(w.dialogs.shown.size(), 2u) << "no box after a cancel";
    EXPECT_FALSE(fs::exists(w.root / "out.ani"));
    EXPECT_EQ(w.status(), QStringLiteral("就绪"));
}

TEST(GifToAnimatedCursor, EveryBoxOpensOnlyOnceTheProgressDialogIsGone) {
    struct Case {
        const char* name;
        std::function<void(const fs::path& gif)> write;
        const char* save_folder;
        QString box;
    };
    const std::vector<Case> cases{
        {"converted", [](const fs::path& gif) { write_animation(gif, 5); }, "", "information:成功"},
        {"one frame", [](const fs::path& gif) { write_animation(gif, 1); }, "", "warning:警告"},
        {"damaged",
         [](const fs::path& gif) {
             write_animation(gif, 6);
             fs::resize_file(gif, fs::file_size(gif) / 2);
         },
         "", "critical:错误"},
        {"unwritable", [](const fs::path& gif) { write_animation(gif, 3); }, "no-such-folder", "warning:警告"},
        {"too many frames", [](const fs::path& gif) { write_dots_on_a_large_screen(gif, 1, 1001); }, "",
         "critical:错误"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ToolWindow w;
        c.write(w.root / "in.gif");
        w.dialogs.chosen_paths = {text_of(w.root / "in.gif"), text_of(w.root / c.save_folder / "out.ani")};

        convert(w);

        ASSERT_EQ(w.dialogs.summary().last(), c.box);
        EXPECT_FALSE(w.dialogs.shown.back().dialogs_alive.contains("step_progress"));
    }
}

TEST(GifToAnimatedCursor, MoreFramesThanACursorHoldsAreRefusedWithTheirCount) {
    ToolWindow w;
    write_dots_on_a_large_screen(w.root / "dots.gif", 1, 20000);
    w.dialogs.chosen_paths = {text_of(w.root / "dots.gif"), text_of(w.root / "out.ani")};

    convert(w);

    ASSERT_EQ(w.dialogs.summary().last(), QStringLiteral("critical:错误"));
    EXPECT_EQ(w.dialogs.shown.back().text, QStringLiteral("处理GIF文件失败:\n帧数过多: 20000 帧，动画光标最多 1000 帧"));
    EXPECT_EQ(w.handler_console(), "处理GIF文件失败: 帧数过多: 20000 帧，动画光标最多 1000 帧\n");
    EXPECT_FALSE(fs::exists(w.root / "out.ani"));
    EXPECT_EQ(w.status(), QStringLiteral("就绪"));
}

TEST(GifToAnimatedCursor, CancellingWhileTheCursorIsWrittenWritesNothingAndLeavesNoTemporaryFile) {
    ToolWindow w;
    write_dots_on_a_large_screen(w.root / "dots.gif", 4, 200);
    w.dialogs.chosen_paths = {text_of(w.root / "dots.gif"), text_of(w.root / "out.ani")};
    w.os.temp_dir_delay = std::chrono::milliseconds(10);
    QString shown_text;
    quorvel::testing::ModalDriver modal(std::chrono::seconds(20));
    // The dialog may come up while the frames are still being taken out; the
    // cancel waits for the writing.
    modal.then(start_with(false));
    modal.then([&](QWidget& dialog) {
        auto* watch = new QTimer(&dialog);
        QObject::connect(watch, &QTimer::timeout, &dialog, [&dialog, &shown_text, watch] {
            const QString text = dialog.findChild<QLabel*>()->text();
            if (!text.startsWith(QStringLiteral("正在写入光标帧 "))) return;
            watch->stop();
            shown_text = text;
            quorvel::testing::click_button(dialog, QStringLiteral("取消"));
        });
        watch->start(5);
    });

    w.window->convert_gif_to_animated_cursor();

    EXPECT_TRUE(shown_text.endsWith(QStringLiteral(" / 200"))) << shown_text.toStdString();
    EXPECT_TRUE(w.handler_console().ends_with("用户取消了转换\n")) << w.handler_console();
    EXPECT_EQ(w.handler_console().find("动画光标文件已保存"), std::string::npos);
    EXPECT_EQ(w.dialogs.shown.size(), 2u) << "no box after a cancel";
    EXPECT_FALSE(fs::exists(w.root / "out.ani"));
    EXPECT_TRUE(fs::is_empty(w.root / "temp"));
    EXPECT_EQ(w.status(), QStringLiteral("就绪"));
}

TEST(GifToAnimatedCursor, AMarkupFileNameIsShownAsWritten) {
    ToolWindow w;
    // The status line names themes and packs as they are called.
    w.window->status_label->setText(QStringLiteral("正在应用光标主题 ") + quorvel::testing::markup_name);
    EXPECT_EQ(quorvel::testing::labels_reading_markup(*w.window), QStringList());

    const std::string name = quorvel::testing::markup_name.toStdString();
    if (!std::ofstream(w.root / (name + ".gif"))) GTEST_SKIP() << "this system's file names cannot hold '<'";
    write_animation(w.root / (name + ".gif"), 2);
    w.dialogs.chosen_paths = {text_of(w.root / (name + ".gif")), text_of(w.root / (name + ".ani"))};
    QStringList reading_markup{QStringLiteral("(no dialog)")};
    quorvel::testing::ModalDriver modal;
    modal.then([&](QWidget& dialog) {
        reading_markup = quorvel::testing::labels_reading_markup(dialog);
        reject_dialog(dialog);
    });
    w.window->convert_gif_to_animated_cursor();
    EXPECT_EQ(reading_markup, QStringList());
}
