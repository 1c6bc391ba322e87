#pragma once

#include "themes/theme_catalogue.h"

#include <QDialog>

#include <string>

class QListWidget;
class QuorvelGUI;

namespace quorvel {

// The modal theme browser: one tile per theme that has a hand cursor, each
// carrying its theme under Qt::UserRole, "应用主题" to apply the chosen one
// and "恢复系统默认方案" to go back to the scheme from before the first
// theme. It closes (accepted) only after a theme was applied without fault.
class ThemeBrowser : public QDialog {
    Q_OBJECT

public:
    ThemeBrowser(QuorvelGUI& window, const ThemeCatalogue& themes);

    QListWidget* theme_list() const { return theme_list_; }

public slots:
    void apply_theme();
    // "恢复系统默认方案": the cursor scheme from before the first theme.
    void restore_original_scheme();

private:
    void add_theme_item(const std::string& theme_name, const CursorFiles& cursor_files);

    QuorvelGUI& window_;
    QListWidget* theme_list_ = nullptr;
};

}  // namespace quorvel
