// "📏 修改 ICO 尺寸": an icon resized to the width and height the user picks,
// saved as an ICO file of that one size.

#include "icon_tools/icon_tools.h"

#include "app/application_paths.h"
#include "app/dialogs.h"
#include "app/qt_images.h"
#include "app/status_activity.h"
#include "app/tool_host.h"
#include "engine/diagnostics.h"
#include "formats/icon_container.h"
#include "formats/resample.h"
#include "engine/image_io.h"
#include "icon_tools/ico_saving.h"
#include "icon_tools/resize_ico_dialog.h"
#include "platform/files.h"

#include <QDir>
#include <QFileInfo>

#include <exception>
#include <stdexcept>

using quorvel::diagnostic;
using quorvel::dialogs;
using quorvel::StatusActivity;
using quorvel::icon_tools::size_text;

namespace {

void line(const QString& text) { diagnostic(text.toStdString()); }

QString text_of(const std::string& utf8) { return QString::fromStdString(utf8); }

void report_resize_failure(QWidget* parent, const QString& reason) {
    line(QStringLiteral("修改尺寸失败: ") + reason);
    dialogs().critical(parent, QStringLiteral("错误"), QStringLiteral("修改尺寸失败:\n") + reason);
}

// The ICO directory stores each side in one byte, so a larger icon would be
// shrunk behind the user's back; it is refused before anything is chosen.
QString unstorable_size(int width, int height) {
    constexpr int largest = quorvel::icon_container::MAX_SIDE;
    if (width <= largest && height <= largest) return {};
    return QStringLiteral("ICO 文件的宽度和高度最大为 %1 像素，无法保存 %2 x %3 的图标，请选择 1 到 %1 之间的尺寸。")
        .arg(largest)
        .arg(width)
        .arg(height);
}

void resize_and_save(const QString& ico_path, const QString& save_path, int new_width, int new_height) {
    const quorvel::ImageResult decoded = quorvel::decode_image(quorvel::path_of(ico_path), 0, quorvel::window_image_decoders());
    if (!decoded.ok()) throw std::runtime_error(decoded.error);
    const quorvel::RgbaImage resized = quorvel::resize_lanczos3(decoded.image.pixels, new_width, new_height);
    diagnostic("调整后的尺寸: " + size_text(resized.width(), resized.height()));
    // The whole file is in memory before the target is replaced, so the
    // source itself may be the target.
    quorvel::icon_tools::save_single_size_ico(resized, quorvel::path_of(save_path),
                                              quorvel::platform::write_file_atomically);
    line(QStringLiteral("保存成功: ") + save_path);
}

}  // namespace

namespace quorvel::icon_tools {

void resize_ico_file(ToolHost& window) {
    try {
        const QString ico_path = dialogs().open_file_name(&window, QStringLiteral("选择 ICO 文件"), QString(),
                                                          QStringLiteral("ICO 文件 (*.ico)"));
        if (ico_path.isEmpty()) {
            line(QStringLiteral("用户取消了选择 ICO 文件"));
            return;
        }
        line(QStringLiteral("选择的 ICO 文件: ") + ico_path);

        const quorvel::ImageResult source =
            quorvel::decode_image(quorvel::path_of(ico_path), 0, quorvel::window_image_decoders());
        if (!source.ok()) {
            dialogs().critical(&window, QStringLiteral("错误"),
                               QStringLiteral("无法打开 ICO 文件:\n") + text_of(source.error));
            return;
        }
        const int width = source.image.size.width();
        const int height = source.image.size.height();
        diagnostic("原始尺寸: " + size_text(width, height));

        ResizeIcoDialog dialog(&window, width, height);
        if (dialog.exec() != QDialog::Accepted) {
            line(QStringLiteral("用户取消了修改"));
            return;
        }
        const int new_width = dialog.new_width();
        const int new_height = dialog.new_height();
        line(QStringLiteral("目标尺寸: %1 x %2").arg(new_width).arg(new_height));
        if (const QString refused = unstorable_size(new_width, new_height); !refused.isEmpty()) {
            report_resize_failure(&window, refused);
            return;
        }

        const QFileInfo source_file(ico_path);
        const QString default_save_path = source_file.dir().filePath(QStringLiteral("resized_") + source_file.fileName());
        const QString save_path = dialogs().save_file_name(&window, QStringLiteral("保存修改后的 ICO 文件"),
                                                           default_save_path, QStringLiteral("ICO 文件 (*.ico)"));
        if (save_path.isEmpty()) {
            line(QStringLiteral("用户取消了保存"));
            return;
        }
        StatusActivity activity(window, QStringLiteral("正在修改 ICO 尺寸..."));

        try {
            resize_and_save(ico_path, save_path, new_width, new_height);
        } catch (const std::exception& error) {
            report_resize_failure(&window, text_of(quorvel::exception_text(error)));
            return;
        }
        dialogs().information(&window, QStringLiteral("成功"),
                              QStringLiteral("ICO 文件尺寸修改成功！\n原始尺寸: %1 x %2\n新尺寸: %3 x %4\n保存位置: %5")
                                  .arg(width)
                                  .arg(height)
                                  .arg(new_width)
                                  .arg(new_height)
                                  .arg(QDir::toNativeSeparators(save_path)));
    } catch (const std::exception& error) {
        const QString reason = text_of(quorvel::exception_text(error));
        line(QStringLiteral("整个过程出错: ") + reason);
        dialogs().critical(&window, QStringLiteral("错误"), QStringLiteral("操作过程中发生错误:\n") + reason);
    }
}

}  // namespace quorvel::icon_tools
