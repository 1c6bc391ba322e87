#include "engine/diagnostics.h"
#include "formats/rgba_image.h"
#include "icon_tools/ico_saving.h"
#include "platform/files.h"
#include "tests/formats/exif_builder.h"
#include "tests/icon_tools/icon_window.h"

#include <QDir>
#include <QImage>
#include <QImageReader>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;
using namespace quorvel::testing;

namespace {

QString q(const fs::path& path) { return QString::fromStdString(path.string()); }

// 300 x 150, red on the left half and blue on the right.
QImage two_halves(QImage::Format format = QImage::Format_RGB32) {
    QImage image(300, 150, format);
    image.fill(Qt::red);
    for (int y = 0; y < 150; ++y)
        for (int x = 150; x < 300; ++x) image.setPixelColor(x, y, Qt::blue);
    return image;
}

fs::path save_image(const fs::path& path, const QImage& image, const char* format) {
    EXPECT_TRUE(image.save(q(path), format)) << path;
    return path;
}

std::vector<std::uint8_t> contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<fs::path> entries(const fs::path& folder) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder)) found.push_back(entry.path());
    return found;
}

// The lines of a conversion from the save dialog's answer on.
Lines conversion_lines(const fs::path& ico, const std::string& image_info) {
    return {"保存路径: " + ico.string(),
            "用户选择了保存路径，开始转换...",
            "图片信息: " + image_info,
            "开始保存 ICO 文件...",
            "保存路径: " + ico.string(),
            "文件目录: " + ico.parent_path().string(),
            "强制使用 128x128 尺寸",
            "调整后图片: RGBA, (128, 128)",
            "128x128 尺寸 ICO 保存成功（方法1）",
            // ICONDIR 6, one entry 16, BITMAPINFOHEADER 40, 128 x 128 x 4 colour bytes, 16 x 128 mask bytes.
            "ICO 文件保存成功，大小: 67646 字节",
            "✓ 可以打开 ICO 文件: RGBA, (128, 128)",
            "保存成功"};
}

}  // namespace

TEST(ImageToIco, StretchesTheImageTo128AndReportsEveryStep) {
    IconWindow w;
    const fs::path image = save_image(w.root / "wide.png", two_halves(), "PNG");
    const fs::path ico = w.work_dir / "ICOFiles" / "icon.ico";
    w.dialogs.chosen_paths = {q(image), q(ico)};

    const Lines lines = w.run(&QuorvelGUI::convert_image_to_ico);
    Lines expected{"选择的图片路径: " + image.string(), "当前工作目录: " + w.work_dir.string(), "成功创建 ICOFiles 目录",
                   "默认保存路径: " + ico.string(), "准备显示保存文件对话框..."};
    for (const auto& line : conversion_lines(ico, "RGB, (300, 150)")) expected.push_back(line);
    EXPECT_EQ(lines, expected);

    ASSERT_EQ(w.dialogs.summary(), (QStringList{"open:选择图片文件", "save:保存 ICO 文件", "information:成功"}));
    EXPECT_EQ(w.dialogs.shown[0].filter, QStringLiteral("图片文件 (*.png *.jpg *.jpeg *.bmp)"));
    EXPECT_EQ(w.dialogs.shown[0].text, QString());
    EXPECT_EQ(w.dialogs.shown[1].filter, QStringLiteral("ICO 文件 (*.ico)"));
    EXPECT_EQ(w.dialogs.shown[1].text, q(ico));
    EXPECT_EQ(w.dialogs.shown[2].text, QStringLiteral("图片转换为 ICO 文件成功！\n保存位置: ") + q(ico));
    for (const auto& shown : w.dialogs.shown) EXPECT_EQ(shown.parent, w.window.get());
    EXPECT_EQ(w.dialogs.status_during_boxes, QStringList{"正在转换图片..."});
    EXPECT_EQ(w.status(), "就绪");

    // Stretched, not letterboxed: the corners are the image's own colours.
    const QImage icon(q(ico));
    ASSERT_EQ(icon.size(), QSize(128, 128));
    EXPECT_EQ(icon.pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(icon.pixelColor(127, 127), QColor(Qt::blue));
    EXPECT_EQ(entries(ico.parent_path()), std::vector<fs::path>{ico}) << "no probe file left";
    EXPECT_TRUE(entries(w.root / "temp").empty()) << "no temporary bitmap when the first way works";
}

TEST(ImageToIco, EveryPixelModeBecomesA128IconAndReportsTheModeItHad) {
    QImage palette = two_halves().convertToFormat(QImage::Format_Indexed8);
    QImage with_alpha = two_halves(QImage::Format_ARGB32);
    with_alpha.setPixelColor(0, 0, QColor(0, 0, 0, 0));
    const struct {
        const char* file;
        QImage image;
        const char* format;
        const char* info;
    } cases[] = {
        {"palette.png", palette, "PNG", "P, (300, 150)"},
        {"grey.png", two_halves().convertToFormat(QImage::Format_Grayscale8), "PNG", "L, (300, 150)"},
        {"alpha.png", with_alpha, "PNG", "RGBA, (300, 150)"},
        {"photo.jpg", two_halves(), "JPEG", "RGB, (300, 150)"},
        {"plain.bmp", two_halves(), "BMP", "RGB, (300, 150)"},
        // A format only a Qt plug-in reads: the window hands them in.
        {"plain.ppm", two_halves(), "PPM", "RGB, (300, 150)"},
    };
    for (const auto& c : cases) {
        IconWindow w;
        const fs::path image = save_image(w.root / c.file, c.image, c.format);
        const fs::path ico = w.root / "out.ico";
        w.dialogs.chosen_paths = {q(image), q(ico)};
        const Lines lines = w.run(&QuorvelGUI::convert_image_to_ico);
        const Lines expected = conversion_lines(ico, c.info);
        ASSERT_GE(lines.size(), expected.size()) << c.file;
        EXPECT_EQ(Lines(lines.end() - static_cast<long>(expected.size()), lines.end()), expected) << c.file;
        EXPECT_EQ(QImage(q(ico)).size(), QSize(128, 128)) << c.file;
    }
}

// A phone's portrait photograph, stored on its side with orientation 6 (a
// quarter turn clockwise): the icon is upright, red at the top, and the
// size reported is the one shown.
TEST(ImageToIco, APhotographIsTurnedAsViewersShowIt) {
    IconWindow w;
    const fs::path stored = save_image(w.root / "stored.jpg", two_halves(), "JPEG");
    const fs::path photo = w.root / "photo.jpg";
    const auto bytes = jpeg_with_exif(contents(stored), exif_block({.orientation = 6, .jpeg_prefix = true}));
    std::ofstream(photo, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    const fs::path ico = w.root / "out.ico";
    w.dialogs.chosen_paths = {q(photo), q(ico)};

    const Lines lines = w.run(&QuorvelGUI::convert_image_to_ico);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "图片信息: RGB, (150, 300)"), lines.end());
    const QImage icon(q(ico));
    ASSERT_EQ(icon.size(), QSize(128, 128));
    for (const QPoint top : {QPoint(5, 5), QPoint(122, 5)}) EXPECT_GT(icon.pixelColor(top).red(), 200) << top.x();
    for (const QPoint bottom : {QPoint(5, 122), QPoint(122, 122)}) EXPECT_GT(icon.pixelColor(bottom).blue(), 200) << bottom.x();
}

TEST(ImageToIco, TheProposedFolderFallsFromICOFilesToOutputToTheWorkDirectory) {
    const struct {
        const char* name;
        std::vector<const char*> files_in_the_way;
        bool icofiles_exists;
        Lines lines;
        const char* folder;
    } cases[] = {
        {"ICOFiles there", {}, true, {"ICOFiles 目录已存在"}, "ICOFiles"},
        {"ICOFiles a file", {"ICOFiles"}, false, {"创建 ICOFiles 目录失败: File exists", "Output 目录已存在"}, "Output"},
        {"both files", {"ICOFiles", "Output"}, false,
         {"创建 ICOFiles 目录失败: File exists", "创建 Output 目录失败: File exists", "使用工作目录作为输出目录: "}, ""},
    };
    for (const auto& c : cases) {
        IconWindow w;
        const fs::path image = save_image(w.root / "a.png", two_halves(), "PNG");
        if (c.icofiles_exists) fs::create_directory(w.work_dir / "ICOFiles");
        for (const char* file : c.files_in_the_way) {
            fs::remove_all(w.work_dir / file);
            std::ofstream(w.work_dir / file) << "in the way";
        }
        w.dialogs.chosen_paths = {q(image)};  // the save dialog is cancelled
        const Lines lines = w.run(&QuorvelGUI::convert_image_to_ico);
        Lines expected = c.lines;
        if (expected.back().ends_with(": ")) expected.back() += w.work_dir.string();
        const fs::path proposed = (*c.folder ? w.work_dir / c.folder : w.work_dir) / "icon.ico";
        expected.insert(expected.end(), {"默认保存路径: " + proposed.string(), "准备显示保存文件对话框...",
                                         "保存路径: ", "用户取消了保存操作"});
        EXPECT_EQ(Lines(lines.begin() + 2, lines.end()), expected) << c.name;
        EXPECT_EQ(w.dialogs.shown.at(1).text, q(proposed)) << c.name;
        EXPECT_EQ(w.status(), "就绪") << c.name;
    }
}

TEST(ImageToIco, CancellingEitherDialogResetsTheStatusAndKeepsTheMadeFolder) {
    IconWindow w;
    w.window->status_label->setText("busy");
    EXPECT_EQ(w.run(&QuorvelGUI::convert_image_to_ico), Lines{"用户取消了选择图片"});
    EXPECT_EQ(w.status(), "就绪");
    EXPECT_EQ(w.dialogs.summary(), QStringList{"open:选择图片文件"});

    w.dialogs.chosen_paths = {q(w.root / "a.png")};
    const Lines lines = w.run(&QuorvelGUI::convert_image_to_ico);
    EXPECT_EQ(lines.back(), "用户取消了保存操作");
    EXPECT_TRUE(fs::is_directory(w.work_dir / "ICOFiles"));
    EXPECT_EQ(w.status(), "就绪");
    EXPECT_EQ(w.dialogs.summary().size(), 3);  // no message box
}

TEST(ImageToIco, AMissingSaveFolderIsCreatedBeforeTheProbe) {
    IconWindow w;
    const fs::path image = save_image(w.root / "a.png", two_halves(), "PNG");
    const fs::path ico = w.root / "new" / "deeper" / "a.ico";
    w.dialogs.chosen_paths = {q(image), q(ico)};
    w.run(&QuorvelGUI::convert_image_to_ico);
    EXPECT_EQ(w.dialogs.summary().last(), "information:成功");
    EXPECT_EQ(QImage(q(ico)).size(), QSize(128, 128));
}

TEST(ImageToIco, ARefusedSaveFolderGetsThePermissionBoxAndNothingIsWritten) {
    IconWindow w;
    const fs::path image = save_image(w.root / "a.png", two_halves(), "PNG");
    // sysfs refuses new entries even for root.
    w.dialogs.chosen_paths = {q(image), "/sys/icon.ico"};
    const Lines lines = w.run(&QuorvelGUI::convert_image_to_ico);
    EXPECT_EQ(lines.back(), "用户选择了保存路径，开始转换...");
    ASSERT_EQ(w.dialogs.summary().last(), "warning:权限错误");
    EXPECT_EQ(w.dialogs.shown.back().text, QStringLiteral("没有权限写入目录: %1\n请尝试保存到桌面或文档文件夹。")
                                               .arg(QDir::toNativeSeparators(QStringLiteral("/sys"))));
    EXPECT_EQ(w.status(), "就绪");
}

TEST(ImageToIco, AFileThatIsNoImageIsRefusedAsUnreadableNotAsASaveError) {
    IconWindow w;
    const fs::path image = w.root / "fake.png";
    std::ofstream(image) << "this is text, not a picture";
    const fs::path ico = w.root / "out.ico";
    w.dialogs.chosen_paths = {q(image), q(ico)};
    const Lines lines = w.run(&QuorvelGUI::convert_image_to_ico);
    ASSERT_EQ(w.dialogs.summary().last(), "critical:错误");
    const QString text = w.dialogs.shown.back().text;
    EXPECT_TRUE(text.startsWith(QStringLiteral("读取图片时发生错误:\ncannot read the image "))) << text.toStdString();
    EXPECT_EQ(lines.back(), "转换过程出错: " + text.section('\n', 1).toStdString());
    EXPECT_FALSE(fs::exists(ico));
    EXPECT_EQ(w.status(), "就绪");
}

TEST(ImageToIco, WhenEveryWayFailsTheTargetIsKeptAndTheBitmapStays) {
    IconWindow w;
    const fs::path image = save_image(w.root / "a.png", two_halves(), "PNG");
    const fs::path ico = w.root / "locked.ico";
    std::ofstream(ico) << "keep me";
    fs::permissions(ico, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    w.dialogs.chosen_paths = {q(image), q(ico)};

    const Lines lines = w.run(&QuorvelGUI::convert_image_to_ico);
    const auto temp_files = entries(w.root / "temp");
    ASSERT_EQ(temp_files.size(), 1u);
    EXPECT_EQ(temp_files[0].extension(), ".bmp");
    // The system's own words for the refusal ("Permission denied", "Access denied.").
    const auto refusal = quorvel::platform::write_file_atomically(ico, {});
    ASSERT_TRUE(refusal);
    const std::string refused = "无法写入 " + ico.string() + ": " + refusal->message;
    const Lines tail{"方法1保存失败: " + refused,
                     "创建临时 BMP 文件: " + temp_files[0].string(),
                     "BMP 文件保存成功",
                     "打开 BMP 文件: RGB, (128, 128)",  // Qt writes bitmaps without alpha
                     "方法2保存失败: " + refused,
                     "方法3保存失败: " + refused,
                     "转换过程出错: 所有保存方法都失败了"};
    ASSERT_GE(lines.size(), tail.size());
    EXPECT_EQ(Lines(lines.end() - static_cast<long>(tail.size()), lines.end()), tail);
    ASSERT_EQ(w.dialogs.summary().last(), "critical:错误");
    // Each way's reason, as its line gave it, under the Part's text.
    EXPECT_EQ(w.dialogs.shown.back().text,
              QString::fromStdString("保存文件时发生错误:\n所有保存方法都失败了\n" + tail[0] + "\n" + tail[4] + "\n" + tail[5]));
    std::ifstream kept(ico);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "keep me");
}

// The later ways, reached when writing the icon fails the first times.
TEST(IcoFallbacks, TheSecondAndThirdWaysSaveWhenTheEarlierOnesFail) {
    for (const int failures : {1, 2}) {
        IconWindow w;
        const fs::path ico = w.root / "out.ico";
        int refusals_left = failures;
        const quorvel::icon_tools::FileWriter flaky = [&](const fs::path& path, std::span<const std::uint8_t> bytes)
            -> std::optional<quorvel::platform::Error> {
            if (path == ico && refusals_left-- > 0) return quorvel::platform::Error{28, "No space left on device"};
            return quorvel::platform::write_file_atomically(path, bytes);
        };
        quorvel::DiagnosticCapture capture;
        quorvel::icon_tools::save_ico_with_fallbacks(quorvel::RgbaImage(128, 128, {10, 20, 30, 255}), ico, flaky);
        const Lines lines = lines_of(capture.text());

        QImageReader reader(q(ico));
        if (failures == 1) {
            ASSERT_EQ(lines.size(), 6u);
            EXPECT_EQ(lines[4], "BMP 转换 ICO 成功（方法2）");
            EXPECT_EQ(lines[5], "清理临时文件成功");
            EXPECT_TRUE(entries(w.root / "temp").empty());
            EXPECT_EQ(reader.imageCount(), 1);
        } else {
            EXPECT_EQ(lines.back(), "128x128 尺寸 ICO 保存成功（方法3）");
            EXPECT_EQ(lines.at(lines.size() - 2), "方法2保存失败: 无法写入 " + ico.string() + ": No space left on device");
            // 16, 24, 32, 48, 64 and 128: the standard sizes up to the image's own.
            EXPECT_EQ(reader.imageCount(), 6);
        }
        EXPECT_EQ(lines[0], "方法1保存失败: 无法写入 " + ico.string() + ": No space left on device");
        EXPECT_EQ(reader.read().pixelColor(0, 0), QColor(10, 20, 30));
    }
}
