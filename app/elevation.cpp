#include "app/elevation.h"

#include "app/dialogs.h"
#include "app/start_arguments.h"
#include "app/tool_host.h"
#include "platform/platform.h"

#include <QApplication>

#include <string>
#include <vector>

namespace quorvel {

namespace {

// The gate may stand in a dialog of the main window; it is the main window
// that must close, so that the current run ends.
ToolHost* main_window_of(QWidget* parent) {
    for (QWidget* widget = parent; widget; widget = widget->parentWidget()) {
        if (auto* window = qobject_cast<ToolHost*>(widget)) return window;
    }
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<ToolHost*>(widget)) return window;
    }
    return nullptr;
}

}  // namespace

bool is_admin() { return platform::os().is_elevated(); }

bool run_as_admin() {
    auto& os = platform::os();
    // As for a restart: Qt's options again, not the pack this run opened.
    return !os.start_elevated(os.executable_path(), start_arguments().qt_options);
}

bool require_admin(QWidget* parent, const QString& question_text, const QString& refusal_text) {
    if (is_admin()) return true;

    const auto answer = dialogs().question(parent, QStringLiteral("权限不足"), question_text,
                                           QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton);
    if (answer != QMessageBox::Yes) {
        dialogs().warning(parent, QStringLiteral("操作取消"), refusal_text);
        return false;
    }
    if (!run_as_admin()) {
        dialogs().warning(parent, QStringLiteral("操作失败"), QStringLiteral("无法以管理员身份启动程序"));
        return false;
    }
    if (auto* window = main_window_of(parent)) window->close();
    return false;
}

}  // namespace quorvel
