// "📄 图片转 ICO 文件": an image becomes a 128x128 ICO file, saved by default
// in the work directory's "ICOFiles" folder.

#include "icon_tools/icon_tools.h"

#include "app/application_paths.h"
#include "app/dialogs.h"
#include "app/qt_images.h"
#include "app/status_activity.h"
#include "app/tool_host.h"
#include "engine/diagnostics.h"
#include "formats/resample.h"
#include "engine/image_io.h"
#include "icon_tools/ico_saving.h"
#include "platform/files.h"

#include <QDir>

#include <exception>
#include <filesystem>
#include <stdexcept>

namespace fs = std::filesystem;
using quorvel::diagnostic;
using quorvel::dialogs;
using quorvel::StatusActivity;
using quorvel::path_text;
using quorvel::icon_tools::size_text;

namespace {

constexpr int ICON_SIDE = 128;

// The save folder refused the probe: the user is told to pick another place.
struct PermissionRefused {
    fs::path save_dir;
};

// The chosen image cannot be read: nothing was to be saved yet.
struct ImageUnreadable : std::runtime_error {
    using std::runtime_error::runtime_error;
};

void line(const QString& text) { diagnostic(text.toStdString()); }

// The first of ICOFiles, Output and the work directory itself that is, or
// can be made, a folder.
fs::path choose_output_folder(const fs::path& work_dir) {
    for (const char* name : {"ICOFiles", "Output"}) {
        const fs::path folder = work_dir / name;
        const auto existed = quorvel::platform::make_folder(folder);
        if (!existed) {
            diagnostic(std::string("创建 ") + name + " 目录失败: " + existed.error().message);
            continue;
        }
        diagnostic(*existed ? std::string(name) + " 目录已存在" : std::string("成功创建 ") + name + " 目录");
        return folder;
    }
    diagnostic("使用工作目录作为输出目录: " + path_text(work_dir));
    return work_dir;
}

void convert(const fs::path& image_path, const fs::path& ico_path) {
    const fs::path save_dir = ico_path.parent_path();
    if (const auto made = quorvel::platform::make_folder(save_dir); !made) throw std::runtime_error(made.error().message);
    if (const auto refused = quorvel::platform::probe_write(save_dir / ".test_write_permission", "test")) {
        if (refused->access_denied) throw PermissionRefused{save_dir};
        throw std::runtime_error(refused->message);
    }

    const quorvel::ImageResult decoded = quorvel::decode_image(image_path, ICON_SIDE, quorvel::window_image_decoders());
    if (!decoded.ok()) throw ImageUnreadable(decoded.error);
    const quorvel::DecodedImage& image = decoded.image;
    diagnostic("图片信息: " + std::string(mode_name(image.mode)) + ", " + size_text(image.size.width(), image.size.height()));
    // Decoding has already made the pixels RGBA, whatever the file's mode.

    diagnostic("开始保存 ICO 文件...");
    diagnostic("保存路径: " + path_text(ico_path));
    diagnostic("文件目录: " + path_text(save_dir));
    std::error_code error;
    if (!fs::exists(save_dir, error)) {
        fs::create_directories(save_dir, error);
        if (error) throw std::runtime_error(error.message());
        diagnostic("创建目录: " + path_text(save_dir));
    }

    diagnostic("强制使用 128x128 尺寸");
    const quorvel::RgbaImage resized = quorvel::resize_lanczos3(image.pixels, ICON_SIDE, ICON_SIDE);
    diagnostic("调整后图片: RGBA, " + size_text(resized.width(), resized.height()));
    quorvel::icon_tools::save_ico_with_fallbacks(resized, ico_path, quorvel::platform::write_file_atomically);

    if (!fs::exists(ico_path, error)) {
        diagnostic("✗ ICO 文件未生成");
        throw std::runtime_error("ICO 文件未生成");
    }
    diagnostic("ICO 文件保存成功，大小: " + std::to_string(fs::file_size(ico_path, error)) + " 字节");
    // A file the library cannot read back is still reported as saved.
    const quorvel::ImageResult reopened = quorvel::decode_image(ico_path, 0, quorvel::window_image_decoders());
    if (reopened.ok()) {
        diagnostic("✓ 可以打开 ICO 文件: " + std::string(quorvel::mode_name(reopened.image.mode)) + ", " +
                   size_text(reopened.image.size.width(), reopened.image.size.height()));
    } else {
        diagnostic("✗ 无法打开保存的 ICO 文件: " + reopened.error);
    }
}

// When every way of saving failed, each one's reason, a line each, for the
// box; the console has had them as they happened.
QString failed_methods(const std::exception& error) {
    const auto* all_failed = dynamic_cast<const quorvel::icon_tools::AllSaveMethodsFailed*>(&error);
    if (!all_failed) return {};
    QString lines;
    for (const std::string& reason : all_failed->reasons) lines += QLatin1Char('\n') + QString::fromStdString(reason);
    return lines;
}

}  // namespace

namespace quorvel::icon_tools {

void convert_image_to_ico(ToolHost& window) {
    StatusActivity activity(window);
    try {
        const QString image_path = dialogs().open_file_name(&window, QStringLiteral("选择图片文件"), QString(),
                                                            QStringLiteral("图片文件 (*.png *.jpg *.jpeg *.bmp)"));
        if (image_path.isEmpty()) {
            line(QStringLiteral("用户取消了选择图片"));
            return;
        }
        line(QStringLiteral("选择的图片路径: ") + image_path);
        line(QStringLiteral("当前工作目录: ") + window.work_dir);
        activity.show(QStringLiteral("正在准备转换..."));

        const fs::path default_save_path = choose_output_folder(quorvel::path_of(window.work_dir)) / "icon.ico";
        diagnostic("默认保存路径: " + path_text(default_save_path));
        diagnostic("准备显示保存文件对话框...");
        const QString ico_path = dialogs().save_file_name(&window, QStringLiteral("保存 ICO 文件"),
                                                          quorvel::qstring_of(default_save_path),
                                                          QStringLiteral("ICO 文件 (*.ico)"));
        line(QStringLiteral("保存路径: ") + ico_path);
        if (ico_path.isEmpty()) {
            line(QStringLiteral("用户取消了保存操作"));
            return;
        }
        line(QStringLiteral("用户选择了保存路径，开始转换..."));
        activity.show(QStringLiteral("正在转换图片..."));

        try {
            convert(quorvel::path_of(image_path), quorvel::path_of(ico_path));
        } catch (const PermissionRefused& refused) {
            dialogs().warning(&window, QStringLiteral("权限错误"),
                              QStringLiteral("没有权限写入目录: %1\n请尝试保存到桌面或文档文件夹。")
                                  .arg(QDir::toNativeSeparators(quorvel::qstring_of(refused.save_dir))));
            return;
        } catch (const ImageUnreadable& error) {
            const QString reason = QString::fromStdString(error.what());
            line(QStringLiteral("转换过程出错: ") + reason);
            dialogs().critical(&window, QStringLiteral("错误"), QStringLiteral("读取图片时发生错误:\n") + reason);
            return;
        } catch (const std::exception& error) {
            const QString reason = QString::fromStdString(quorvel::exception_text(error));
            line(QStringLiteral("转换过程出错: ") + reason);
            dialogs().critical(&window, QStringLiteral("错误"),
                               QStringLiteral("保存文件时发生错误:\n") + reason + failed_methods(error));
            return;
        }
        line(QStringLiteral("保存成功"));
        dialogs().information(&window, QStringLiteral("成功"),
                              QStringLiteral("图片转换为 ICO 文件成功！\n保存位置: ") + QDir::toNativeSeparators(ico_path));
    } catch (const std::exception& error) {
        const QString reason = QString::fromStdString(quorvel::exception_text(error));
        line(QStringLiteral("整个过程出错: ") + reason);
        dialogs().critical(&window, QStringLiteral("错误"), QStringLiteral("操作过程中发生错误:\n") + reason);
    }
}

}  // namespace quorvel::icon_tools
