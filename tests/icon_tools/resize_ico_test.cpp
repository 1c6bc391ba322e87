#include "formats/ico_writer.h"
#include "platform/files.h"
#include "tests/icon_tools/icon_window.h"
#include "tests/support/modal_driver.h"

#include <QImage>
#include <QDir>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace fs = std::filesystem;
using namespace quorvel::testing;

namespace {

QString q(const fs::path& path) { return QString::fromStdString(path.string()); }

std::vector<std::uint8_t> read_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Sets the dialog's spin boxes (when a size is given) and clicks "确定".
ModalDriver::Step accept_size(int width = 0, int height = 0) {
    return [=](QWidget& dialog) {
        if (width) dialog.findChild<QSpinBox*>("width_spin")->setValue(width);
        if (height) dialog.findChild<QSpinBox*>("height_spin")->setValue(height);
        click_button(dialog, QStringLiteral("确定"));
    };
}

}  // namespace

TEST(ResizeIco, SavesExactlyTheChosenSizeAndSaysSo) {
    const struct {
        int width, height;
    } cases[] = {{0, 0}, {64, 32}, {1, 1}, {256, 256}, {256, 16}};
    for (const auto& c : cases) {
        const int width = c.width ? c.width : 128;  // unchanged spin boxes give 128
        const int height = c.height ? c.height : 128;
        const std::string name = std::to_string(width) + "x" + std::to_string(height);
        IconWindow w;
        const fs::path source = write_ico(w.root / "app.ico", {48});
        const fs::path saved = w.root / "resized_app.ico";
        w.dialogs.chosen_paths = {q(source), q(saved)};
        ModalDriver modal;
        modal.then(accept_size(c.width, c.height));

        const Lines lines = w.run(&QuorvelGUI::resize_ico_file);
        const std::string size = "(" + std::to_string(width) + ", " + std::to_string(height) + ")";
        EXPECT_EQ(lines, (Lines{"选择的 ICO 文件: " + source.string(), "原始尺寸: (48, 48)",
                                "目标尺寸: " + std::to_string(width) + " x " + std::to_string(height),
                                "调整后的尺寸: " + size, "保存成功: " + saved.string()}))
            << name;
        ASSERT_EQ(w.dialogs.summary(),
                  (QStringList{"open:选择 ICO 文件", "save:保存修改后的 ICO 文件", "information:成功"}))
            << name;
        EXPECT_EQ(w.dialogs.shown[2].text, QStringLiteral("ICO 文件尺寸修改成功！\n原始尺寸: 48 x 48\n新尺寸: %1 x %2\n保存位置: %3")
                                               .arg(width)
                                               .arg(height)
                                               .arg(q(saved)))
            << name;
        EXPECT_EQ(w.dialogs.status_during_boxes, QStringList{"正在修改 ICO 尺寸..."}) << name;
        EXPECT_EQ(w.status(), "就绪") << name;

        // One directory entry stating the size (a side of 256 is stored as 0),
        // and an image of that size read back.
        const auto bytes = read_bytes(saved);
        ASSERT_GT(bytes.size(), 22u) << name;
        EXPECT_EQ(bytes[4] | bytes[5] << 8, 1) << name;
        EXPECT_EQ(bytes[6], width % 256) << name;
        EXPECT_EQ(bytes[7], height % 256) << name;
        const QImage icon(q(saved));
        EXPECT_EQ(icon.size(), QSize(width, height)) << name;
        EXPECT_EQ(icon.pixelColor(0, 0), QColor(200, 100, 50)) << name;
    }
}

TEST(ResizeIco, DialogsOfferTheirTitlesFiltersAndTheResizedName) {
    IconWindow w;
    const fs::path source = write_ico(w.root / "app.ico", {32});
    w.dialogs.chosen_paths = {q(source)};
    ModalDriver modal;
    modal.then(accept_size());
    EXPECT_EQ(w.run(&QuorvelGUI::resize_ico_file).back(), "用户取消了保存");
    ASSERT_EQ(w.dialogs.shown.size(), 2u);
    EXPECT_EQ(w.dialogs.shown[0].text, QString());
    EXPECT_EQ(w.dialogs.shown[0].filter, QStringLiteral("ICO 文件 (*.ico)"));
    // Qt's own separators, as the open dialog gives the source on every system.
    EXPECT_EQ(w.dialogs.shown[1].text, QDir::cleanPath(q(w.root / "resized_app.ico")));
    EXPECT_EQ(w.dialogs.shown[1].filter, QStringLiteral("ICO 文件 (*.ico)"));
    for (const auto& shown : w.dialogs.shown) EXPECT_EQ(shown.parent, w.window.get());
}

TEST(ResizeIco, TheSourceItselfCanBeTheSavePath) {
    IconWindow w;
    const fs::path source = write_ico(w.root / "app.ico", {32});
    w.dialogs.chosen_paths = {q(source), q(source)};
    ModalDriver modal;
    modal.then(accept_size(20, 40));
    w.run(&QuorvelGUI::resize_ico_file);
    EXPECT_EQ(w.dialogs.summary().last(), "information:成功");
    EXPECT_EQ(QImage(q(source)).size(), QSize(20, 40));
    EXPECT_EQ(std::distance(fs::directory_iterator(w.root.path()), {}), 4) << "app.ico, app, temp, home only";
}

// Whatever order the images come in, the largest is the one resized: a
// smaller one scaled up would come out blurred.
TEST(ResizeIco, TheLargestImageOfAnIconIsTheSource) {
    const quorvel::Rgba red{220, 0, 0, 255}, green{0, 200, 0, 255}, blue{0, 0, 210, 255};
    const struct {
        const char* name;
        std::vector<quorvel::RgbaImage> images;
        int side;
        QColor colour;
    } cases[] = {
        {"16, 32 and 256", {{16, 16, red}, {32, 32, green}, {256, 256, blue}}, 256, QColor(0, 0, 210)},
        {"256 between 16 and 32", {{16, 16, red}, {256, 256, blue}, {32, 32, green}}, 256, QColor(0, 0, 210)},
        {"64 first", {{64, 64, green}, {24, 24, red}}, 64, QColor(0, 200, 0)},
    };
    for (const auto& c : cases) {
        IconWindow w;
        const fs::path source = w.root / "multi.ico", saved = w.root / "resized_multi.ico";
        const auto file = quorvel::encode_ico(c.images);
        std::ofstream(source, std::ios::binary).write(reinterpret_cast<const char*>(file.bytes.data()),
                                                      static_cast<std::streamsize>(file.bytes.size()));
        w.dialogs.chosen_paths = {q(source), q(saved)};
        ModalDriver modal;
        modal.then(accept_size(48, 48));
        const std::string side = std::to_string(c.side);
        EXPECT_EQ(w.run(&QuorvelGUI::resize_ico_file).at(1), "原始尺寸: (" + side + ", " + side + ")") << c.name;
        ASSERT_EQ(w.dialogs.summary().last(), QStringLiteral("information:成功")) << c.name;
        EXPECT_TRUE(w.dialogs.shown.back().text.contains(QStringLiteral("原始尺寸: %1 x %1\n").arg(c.side))) << c.name;
        EXPECT_EQ(QImage(q(saved)).pixelColor(24, 24), c.colour) << c.name;
    }
}

// A side above 256 has no place in the icon directory; the user hears so
// before choosing where to save, and nothing is written.
TEST(ResizeIco, ASideAbove256IsRefusedWithTheReason) {
    for (const auto& [width, height] : {std::pair{257, 100}, {512, 512}, {100, 300}}) {
        IconWindow w;
        w.window->status_label->setText("untouched");
        const fs::path source = write_ico(w.root / "app.ico", {32});
        const auto before = read_bytes(source);
        w.dialogs.chosen_paths = {q(source), q(source)};
        ModalDriver modal;
        modal.then(accept_size(width, height));
        const Lines lines = w.run(&QuorvelGUI::resize_ico_file);
        const QString reason =
            QStringLiteral("ICO 文件的宽度和高度最大为 256 像素，无法保存 %1 x %2 的图标，请选择 1 到 256 之间的尺寸。")
                                   .arg(width)
                                   .arg(height);
        EXPECT_EQ(lines.back(), "修改尺寸失败: " + reason.toStdString());
        ASSERT_EQ(w.dialogs.summary(), (QStringList{"open:选择 ICO 文件", "critical:错误"}));
        EXPECT_EQ(w.dialogs.shown[1].text, QStringLiteral("修改尺寸失败:\n") + reason);
        EXPECT_EQ(read_bytes(source), before);
        EXPECT_EQ(w.status(), "untouched");
    }
}

TEST(ResizeIco, FilesThatAreNoIconOrCutShortAreReportedWithoutTheDialog) {
    IconWindow w;
    const fs::path truncated = w.root / "short.ico";
    auto bytes = read_bytes(write_ico(truncated, {48}));
    bytes.resize(bytes.size() / 2);
    std::ofstream(truncated, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    const fs::path text = w.root / "notes.ico";
    std::ofstream(text) << "plain text";

    for (const fs::path& bad : {truncated, text, w.root / "missing.ico"}) {
        w.dialogs.shown.clear();
        w.dialogs.chosen_paths = {q(bad)};
        const Lines lines = w.run(&QuorvelGUI::resize_ico_file);  // any modal dialog would fail the test
        EXPECT_EQ(lines, Lines{"选择的 ICO 文件: " + bad.string()});
        ASSERT_EQ(w.dialogs.summary(), (QStringList{"open:选择 ICO 文件", "critical:错误"})) << bad;
        EXPECT_TRUE(w.dialogs.shown[1].text.startsWith(QStringLiteral("无法打开 ICO 文件:\n"))) << bad;
    }
}

// Decoding goes by content, so a PNG named .ico is resized like an icon and
// comes out as a real one.
TEST(ResizeIco, APngNamedIcoBecomesARealIcon) {
    IconWindow w;
    const fs::path png = w.root / "really_png.ico";
    QImage image(40, 20, QImage::Format_ARGB32);
    image.fill(Qt::green);
    ASSERT_TRUE(image.save(q(png), "PNG"));
    const fs::path saved = w.root / "out.ico";
    w.dialogs.chosen_paths = {q(png), q(saved)};
    ModalDriver modal;
    modal.then(accept_size(16, 16));
    EXPECT_EQ(w.run(&QuorvelGUI::resize_ico_file).at(1), "原始尺寸: (40, 20)");
    const auto bytes = read_bytes(saved);
    ASSERT_GE(bytes.size(), 4u);
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 4), (std::vector<std::uint8_t>{0, 0, 1, 0}));
}

TEST(ResizeIco, CancelsLeaveTheStatusAlone) {
    IconWindow w;
    w.window->status_label->setText("untouched");
    EXPECT_EQ(w.run(&QuorvelGUI::resize_ico_file), Lines{"用户取消了选择 ICO 文件"});
    EXPECT_EQ(w.dialogs.summary(), QStringList{"open:选择 ICO 文件"});

    const fs::path source = write_ico(w.root / "app.ico", {32});
    w.dialogs.chosen_paths = {q(source)};
    ModalDriver modal;
    modal.then([](QWidget& dialog) { click_button(dialog, QStringLiteral("取消")); });
    EXPECT_EQ(w.run(&QuorvelGUI::resize_ico_file).back(), "用户取消了修改");
    EXPECT_EQ(w.status(), "untouched");
}

TEST(ResizeIco, AFailedSaveKeepsTheTargetAndResetsTheStatus) {
    IconWindow w;
    const fs::path source = write_ico(w.root / "app.ico", {32});
    const fs::path locked = w.root / "locked.ico";
    std::ofstream(locked) << "keep me";
    fs::permissions(locked, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    w.dialogs.chosen_paths = {q(source), q(locked)};
    ModalDriver modal;
    modal.then(accept_size(64, 64));
    const Lines lines = w.run(&QuorvelGUI::resize_ico_file);
    // The system's own words for the refusal ("Permission denied", "Access denied.").
    const auto refusal = quorvel::platform::write_file_atomically(locked, {});
    ASSERT_TRUE(refusal);
    const std::string reason = "无法写入 " + locked.string() + ": " + refusal->message;
    EXPECT_EQ(lines.back(), "修改尺寸失败: " + reason);
    ASSERT_EQ(w.dialogs.summary().last(), "critical:错误");
    EXPECT_EQ(w.dialogs.shown.back().text, QStringLiteral("修改尺寸失败:\n") + QString::fromStdString(reason));
    EXPECT_EQ(w.dialogs.status_during_boxes, QStringList{"正在修改 ICO 尺寸..."});
    EXPECT_EQ(w.status(), "就绪");
    EXPECT_EQ(read_bytes(locked), (std::vector<std::uint8_t>{'k', 'e', 'e', 'p', ' ', 'm', 'e'}));
}
