#include "themes/theme_tools.h"

#include "app/dialogs.h"
#include "app/tool_host.h"
#include "engine/diagnostics.h"
#include "themes/theme_browser.h"
#include "themes/theme_catalogue.h"

#include <exception>
#include <memory>

namespace quorvel::themes {

void open_theme_browser(ToolHost& window, const std::string& selected_theme) {
    std::unique_ptr<ThemeBrowser> browser;
    try {
        // Opened even with no theme at all: its buttons import the first
        // one and put the user's own scheme back, and it says what is missing.
        browser = std::make_unique<ThemeBrowser>(window, build_theme_catalogue(theme_places()));
    } catch (const std::exception& error) {
        report_error("show_cursor_themes", error.what());
        dialogs().warning(&window, QStringLiteral("错误"),
                          QStringLiteral("显示主题对话框失败: ") + QString::fromStdString(exception_text(error)));
        return;
    }
    browser->select_theme(selected_theme);
    browser->exec();
}

}  // namespace quorvel::themes
