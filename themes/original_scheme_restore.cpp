// "恢复系统默认方案": the user's cursor scheme as it was before the program
// first applied a theme, or the system's default scheme where none was kept.

#include "app/dialogs.h"
#include "app/elevation.h"
#include "app/tool_host.h"
#include "app/pointer_size_choice.h"
#include "app/status_activity.h"
#include "engine/diagnostics.h"
#include "engine/named_scheme.h"
#include "platform/platform.h"
#include "themes/theme_browser.h"

#include <exception>
#include <string>

namespace quorvel {

void ThemeBrowser::restore_original_scheme() {
    StatusActivity activity(window_);
    try {
        // Applying a theme asks for the same rights to write the scheme.
        if (!require_admin(this, QStringLiteral("恢复系统默认方案需要管理员权限，是否以管理员身份重新运行？"),
                           QStringLiteral("没有管理员权限，无法恢复系统默认方案"))) {
            // After a relaunch the main window has closed, and this run ends.
            if (!window_.isVisible()) reject();
            return;
        }
        activity.show(QStringLiteral("正在恢复系统默认方案..."));
        bool restored = false;
        std::string captured;
        {
            DiagnosticCapture capture;
            restored = restore_original_cursor_scheme();
            captured = capture.text();
        }
        // The size came back with the scheme.
        pointer_size_->show_current();
        if (restored) {
            // Where the desktop says which of its places got their settings
            // back, the box says so too.
            const auto reached = platform::os().cursor_change_note();
            dialogs().information(this, QStringLiteral("成功"),
                                  QStringLiteral("系统默认方案恢复成功！") +
                                      (reached ? QStringLiteral("\n\n") + QString::fromStdString(*reached) : QString()));
        } else {
            dialogs().warning(this, QStringLiteral("失败"),
                              QStringLiteral("系统默认方案恢复失败。\n\n详细信息:\n") + QString::fromStdString(captured));
        }
    } catch (const std::exception& error) {
        dialogs().warning(this, QStringLiteral("错误"),
                          QStringLiteral("恢复系统默认方案失败: ") + QString::fromStdString(exception_text(error)));
    }
}

}  // namespace quorvel
