// "🎯 设置自定义光标" and "🔄 恢复默认光标": one cursor kind replaced live, and
// every kind reloaded from the user's cursor scheme.

#include "cursor_tools/cursor_tools.h"

#include "app/application_paths.h"
#include "app/dialogs.h"
#include "app/elevation.h"
#include "app/pointer_size_choice.h"
#include "cursor_tools/cursor_selection_dialog.h"
#include "app/status_activity.h"
#include "app/tool_host.h"
#include "engine/diagnostics.h"
#include "engine/system_cursors.h"

using quorvel::dialogs;
using quorvel::StatusActivity;

namespace quorvel::cursor_tools {

void set_custom_cursor(ToolHost& window) {
    if (!quorvel::require_admin(&window, QStringLiteral("设置系统光标需要管理员权限，是否以管理员身份重新运行？"),
                                QStringLiteral("没有管理员权限，无法设置系统光标")))
        return;

    CursorSelectionDialog selection(&window);
    if (selection.exec() != QDialog::Accepted || !selection.selected_cursor_type) return;
    const std::uint32_t cursor_type = *selection.selected_cursor_type;
    const QString cursor_name = selection.selected_cursor_name.value_or(QString());

    // The Output folder is proposed as it is; the chooser copes if it is gone.
    const QString start_folder = quorvel::qstring_of(quorvel::path_of(window.work_dir) / "Output");
    const QString cursor_path = dialogs().open_file_name(&window, QStringLiteral("选择光标文件"), start_folder,
                                                         QStringLiteral("光标文件 (*.cur *.ani)"));
    if (cursor_path.isEmpty()) return;

    StatusActivity activity(window, QStringLiteral("正在设置%1...").arg(cursor_name));
    // The size first: its reload would undo a replacement made before it. A
    // size that fails has its own report, and the cursor is still set.
    quorvel::apply_pointer_size_choice(&window, *selection.pointer_size, true);
    quorvel::RecordingSink lines;
    const bool replaced = quorvel::set_specific_cursor(quorvel::path_of(cursor_path), cursor_type, lines).ok();
    const std::string& error_msg = lines.text();

    if (replaced) {
        dialogs().information(&window, QStringLiteral("成功"), QStringLiteral("%1设置成功！").arg(cursor_name));
    } else if (!error_msg.empty()) {
        // The recorded lines go in whole, the last line feed included.
        dialogs().warning(&window, QStringLiteral("失败"),
                          QStringLiteral("%1设置失败。\n\n详细信息:\n%2\n\n建议:\n1. 确保使用的是有效的 .cur 或 .ani 文件\n"
                                         "2. 尝试使用程序生成的光标文件\n3. 检查文件是否损坏")
                              .arg(cursor_name, QString::fromStdString(error_msg)));
    } else {
        dialogs().warning(&window, QStringLiteral("失败"),
                          QStringLiteral("%1设置失败。\n\n建议:\n1. 确保使用的是有效的 .cur 或 .ani 文件\n"
                                         "2. 尝试使用程序生成的光标文件")
                              .arg(cursor_name));
    }
}

void restore_default_cursor(ToolHost& window) {
    if (!quorvel::require_admin(&window, QStringLiteral("恢复默认光标需要管理员权限，是否以管理员身份重新运行？"),
                                QStringLiteral("没有管理员权限，无法恢复默认光标")))
        return;

    StatusActivity activity(window, QStringLiteral("正在恢复默认光标..."));
    if (const auto failed = quorvel::restore_system_cursor_failure()) {
        dialogs().warning(&window, QStringLiteral("失败"),
                          QStringLiteral("默认光标恢复失败。\n") + QString::fromStdString(quorvel::error_text(*failed)));
    } else {
        dialogs().information(&window, QStringLiteral("成功"), QStringLiteral("默认光标恢复成功！"));
    }
}

}  // namespace quorvel::cursor_tools
