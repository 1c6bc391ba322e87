// "🖼️ 图片转光标文件": an image becomes a 32 x 32 cursor, or one of every size,
// whose hot spot the user clicks on a preview.

#include "cursor_tools/cursor_tools.h"

#include "app/application_paths.h"
#include "app/dialogs.h"
#include "app/qt_images.h"
#include "cursor_tools/hotspot_dialog.h"
#include "cursor_tools/image_preview_widget.h"
#include "cursor_tools/output_folder.h"
#include "app/status_activity.h"
#include "app/tool_host.h"
#include "engine/diagnostics.h"
#include "engine/image_to_cursor.h"
#include "platform/files.h"

#include <QDir>

namespace fs = std::filesystem;
using quorvel::dialogs;

namespace {

// Makes the save folder exist and proves it writable; otherwise tells the user
// why not, on `parent`, and returns false.
bool prepare_save_folder(QWidget* parent, const fs::path& save_dir) {
    std::error_code error;
    fs::create_directories(save_dir, error);
    if (error) {
        dialogs().critical(parent, QStringLiteral("错误"),
                           QStringLiteral("保存文件时发生错误:\n%1").arg(QString::fromStdString(error.message())));
        return false;
    }
    const auto refused = quorvel::platform::probe_write(save_dir / ".test_write_permission", "test");
    if (!refused) return true;
    if (refused->access_denied) {
        dialogs().warning(parent, QStringLiteral("权限错误"),
                          QStringLiteral("没有权限写入目录: %1\n请尝试保存到桌面或文档文件夹。")
                              .arg(QDir::toNativeSeparators(quorvel::qstring_of(save_dir))));
        return false;
    }
    dialogs().critical(parent, QStringLiteral("错误"),
                       QStringLiteral("保存文件时发生错误:\n%1").arg(QString::fromStdString(refused->message)));
    return false;
}

// The conversion's box, its reason on a line of its own.
void report_conversion_failure(QWidget* parent, const std::string& reason) {
    dialogs().warning(parent, QStringLiteral("失败"),
                      QStringLiteral("图片转换为光标失败。\n") + QString::fromStdString(reason));
}

}  // namespace

namespace quorvel::cursor_tools {

void convert_image_to_cursor(ToolHost& window) {
    const QString image_path = dialogs().open_file_name(&window, QStringLiteral("选择图片文件"), QString(),
                                                        QStringLiteral("图片文件 (*.png *.jpg *.jpeg *.bmp)"));
    if (image_path.isEmpty()) return;

    const fs::path output_folder = quorvel::cursor_tools::prepare_output_folder(window);
    const QString save_path = dialogs().save_file_name(&window, QStringLiteral("保存光标文件"),
                                                       quorvel::qstring_of(output_folder / "cursor.cur"),
                                                       QStringLiteral("光标文件 (*.cur)"));
    if (save_path.isEmpty()) return;

    HotspotDialog dialog(image_path, &window);
    // A file that cannot be read is refused with its reason before anyone
    // aims at a blank preview.
    if (const std::string& unreadable = dialog.preview_widget->load_error(); !unreadable.empty()) {
        quorvel::diagnostic("图片转换失败: " + unreadable);
        report_conversion_failure(&window, unreadable);
        return;
    }
    window.preview_widget = dialog.preview_widget;
    if (dialog.exec() != QDialog::Accepted) return;
    const QPoint hot_spot = dialog.hot_spot();
    const quorvel::CursorSizes sizes = dialog.sizes();

    quorvel::StatusActivity activity(window, QStringLiteral("正在转换图片..."));
    const fs::path save = quorvel::path_of(save_path);
    if (!prepare_save_folder(&window, save.parent_path())) return;

    quorvel::StandardOutputSink lines;
    const auto written = quorvel::write_cursor_from_image(quorvel::path_of(image_path), save, hot_spot.x(),
                                                          hot_spot.y(), sizes, quorvel::window_image_decoders(), lines);
    if (!written) {
        report_conversion_failure(&window, written.failure().text);
    } else {
        dialogs().information(&window, QStringLiteral("成功"), QStringLiteral("图片转换为光标成功！"));
    }
}

}  // namespace quorvel::cursor_tools
