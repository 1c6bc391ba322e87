// "🖥️ 更改文件图标": a new icon for a shortcut (its icon location) or a folder
// (its desktop.ini). The folder work itself lives in the engine core.

#include "icon_tools/icon_tools.h"

#include "app/application_paths.h"
#include "app/dialogs.h"
#include "app/status_activity.h"
#include "app/tool_host.h"
#include "engine/diagnostics.h"
#include "engine/folder_icon.h"
#include "engine/image_io.h"
#include "icon_tools/target_type_dialog.h"
#include "platform/platform.h"

#include <QDir>
#include <QFileInfo>

#include <exception>
#include <filesystem>

using quorvel::diagnostic;
using quorvel::dialogs;
using quorvel::StatusActivity;

namespace {

void line(const QString& text) { diagnostic(text.toStdString()); }

QString text_of(const std::string& utf8) { return QString::fromStdString(utf8); }

// The shipped icons, when they are there to start the icon picker in.
QString ico_files_dir() {
    const std::filesystem::path folder = quorvel::application_directory() / "Quorvel" / "ICOFiles";
    std::error_code error;
    return std::filesystem::is_directory(folder, error) ? quorvel::qstring_of(folder) : QString();
}

// The shell is pointed only at an icon it can show: the file is read first,
// as the ICO resize reads it. Empty when it reads; otherwise why not.
QString unusable_icon(const QString& icon_path) {
    const quorvel::ImageResult read = quorvel::decode_icon_file(quorvel::path_of(icon_path));
    return read.ok() ? QString() : QStringLiteral("无法打开 ICO 文件: ") + text_of(read.error);
}

void report_change_failure(QWidget* parent, const QString& failure) {
    line(QStringLiteral("更改图标失败: ") + failure);
    dialogs().critical(parent, QStringLiteral("错误"), QStringLiteral("更改图标失败:\n") + failure);
}

void change_shortcut_icon(QWidget* parent, const QString& file_path, const QString& icon_path) {
    auto& os = quorvel::platform::os();
    if (const auto missing = os.shortcut_facility()) {
        dialogs().warning(parent, QStringLiteral("依赖缺失"),
                          QStringLiteral("更改快捷方式的图标需要 Windows 外壳的快捷方式组件 (IShellLinkW)，"
                                         "但它现在不可用:\n%1\n\n"
                                         "安装方法: 该组件随 Windows 提供，请在 Windows 上运行本程序；"
                                         "如果在 Windows 上仍看到此提示，请以管理员身份运行 \"sfc /scannow\" "
                                         "修复系统组件后重试。")
                              .arg(text_of(missing->message)));
        return;
    }
    if (const QString refused = unusable_icon(icon_path); !refused.isEmpty()) {
        report_change_failure(parent, QStringLiteral("处理快捷方式失败: ") + refused);
        return;
    }
    if (const auto failed = os.set_shortcut_icon(quorvel::path_of(file_path), quorvel::path_of(icon_path), 0)) {
        report_change_failure(parent, QStringLiteral("处理快捷方式失败: ") + text_of(failed->message));
        return;
    }
    line(QStringLiteral("快捷方式图标更改成功"));
    dialogs().information(parent, QStringLiteral("成功"),
                          QStringLiteral("文件图标更改成功！\n文件: %1\n新图标: %2")
                              .arg(QFileInfo(file_path).fileName(), QFileInfo(icon_path).fileName()));
}

void change_folder_icon(QWidget* parent, const QString& folder_path, const QString& icon_path) {
    if (const QString refused = unusable_icon(icon_path); !refused.isEmpty()) {
        report_change_failure(parent, QStringLiteral("处理文件夹失败: ") + refused);
        return;
    }
    if (const auto failed = quorvel::set_folder_icon(quorvel::path_of(folder_path), icon_path.toStdString())) {
        if (failed->access_denied) {
            dialogs().warning(parent, QStringLiteral("权限错误"),
                              QStringLiteral("没有权限修改此文件夹的图标。\n请以管理员身份运行此程序，或选择其他文件夹。"));
        } else {
            report_change_failure(parent, QStringLiteral("处理文件夹失败: ") + text_of(failed->message));
        }
        return;
    }
    dialogs().information(parent, QStringLiteral("成功"),
                          QStringLiteral("文件夹图标更改成功！\n文件夹: %1\n新图标: %2\n\n"
                                         "如果图标没有立即更改，请尝试：\n1. 重启 Windows 资源管理器\n"
                                         "2. 按 F5 刷新文件夹\n3. 重启计算机")
                              .arg(QFileInfo(folder_path).fileName(), QFileInfo(icon_path).fileName()));
}

}  // namespace

namespace quorvel::icon_tools {

void change_file_icon(ToolHost& window) {
    try {
        TargetTypeDialog type_dialog(&window);
        if (type_dialog.exec() != QDialog::Accepted) {
            line(QStringLiteral("用户取消了选择"));
            return;
        }
        // Qt's dialogs answer with forward slashes everywhere; from here on the
        // paths are written as the system writes them, in the lines and in
        // what the shell reads back (a shortcut's icon location, desktop.ini).
        const QString file_path = QDir::toNativeSeparators(
            type_dialog.selection_result == QStringLiteral("file")
                ? dialogs().open_file_name(&window, QStringLiteral("选择要更改图标的文件"), QString(),
                                           QStringLiteral("所有文件 (*.*)"))
                : dialogs().existing_directory(&window, QStringLiteral("选择要更改图标的文件夹"), QString()));
        if (file_path.isEmpty()) {
            line(QStringLiteral("用户取消了选择"));
            return;
        }
        line(QStringLiteral("选择的文件: ") + file_path);

        const QString icon_path = QDir::toNativeSeparators(dialogs().open_file_name(
            &window, QStringLiteral("选择新图标文件"), ico_files_dir(), QStringLiteral("ICO 文件 (*.ico)")));
        if (icon_path.isEmpty()) {
            line(QStringLiteral("用户取消了选择图标文件"));
            return;
        }
        line(QStringLiteral("选择的图标文件: ") + icon_path);
        StatusActivity activity(window, QStringLiteral("正在更改文件图标..."));

        // The suffix decides first: even a folder named like a shortcut is one.
        if (file_path.toLower().endsWith(QStringLiteral(".lnk"))) {
            change_shortcut_icon(&window, file_path, icon_path);
        } else if (std::error_code error; std::filesystem::is_directory(quorvel::path_of(file_path), error)) {
            change_folder_icon(&window, file_path, icon_path);
        } else {
            dialogs().information(&window, QStringLiteral("提示"),
                                  QStringLiteral("此功能目前仅支持快捷方式和文件夹的图标更改。\n"
                                                 "对于其他文件类型，可能需要更复杂的处理。"));
        }
    } catch (const std::exception& error) {
        line(QStringLiteral("整个过程出错: ") + text_of(quorvel::exception_text(error)));
        dialogs().critical(&window, QStringLiteral("错误"),
                           QStringLiteral("操作过程中发生错误:\n") + text_of(quorvel::exception_text(error)));
    }
}

}  // namespace quorvel::icon_tools
