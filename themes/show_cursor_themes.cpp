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
        const quorvel::ThemePlaces places = quorvel::theme_places();
        // The developer theme alone does not open the browser: it needs the
        // user's theme folder, even an empty one.
        if (!std::filesystem::exists(places.user_root)) {
            quorvel::dialogs().warning(this, QStringLiteral("错误"), QStringLiteral("光标主题目录不存在！"));
            return;
        }
        const quorvel::ThemeCatalogue themes = quorvel::build_theme_catalogue(places);
        if (themes.empty()) {
            quorvel::dialogs().warning(this, QStringLiteral("错误"), QStringLiteral("光标主题文件不存在！"));
            return;
        }
        browser = std::make_unique<quorvel::ThemeBrowser>(*this, themes);
    } catch (const std::exception& error) {
        quorvel::report_error("show_cursor_themes", error.what());
        quorvel::dialogs().warning(this, QStringLiteral("错误"),
                                   QStringLiteral("显示主题对话框失败: ") + QString::fromStdString(quorvel::exception_text(error)));
        return;
    }
    browser->select_theme(selected_theme);
    browser->exec();
}
