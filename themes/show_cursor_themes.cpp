#include "app/dialogs.h"
#include "app/main_window.h"
#include "engine/diagnostics.h"
#include "themes/theme_browser.h"
#include "themes/theme_catalogue.h"

#include <exception>
#include <memory>

void QuorvelGUI::show_cursor_themes() { open_theme_browser({}); }

void QuorvelGUI::open_theme_browser(const std::string& selected_theme) {
    std::unique_ptr<quorvel::ThemeBrowser> browser;
    try {
        // Opened even with no theme at all: its buttons import the first
        // one and put the user's own scheme back, and it says what is missing.
        browser =
            std::make_unique<quorvel::ThemeBrowser>(*this, quorvel::build_theme_catalogue(quorvel::theme_places()));
    } catch (const std::exception& error) {
        quorvel::report_error("show_cursor_themes", error.what());
        quorvel::dialogs().warning(this, QStringLiteral("错误"),
                                   QStringLiteral("显示主题对话框失败: ") + QString::fromStdString(quorvel::exception_text(error)));
        return;
    }
    browser->select_theme(selected_theme);
    browser->exec();
}
