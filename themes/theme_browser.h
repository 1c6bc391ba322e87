#pragma once

#include "themes/theme_catalogue.h"

#include <QDialog>

#include <string>

class QLabel;
class QListWidget;
class QuorvelGUI;

namespace quorvel {

class PointerSizeChoice;

// The modal theme browser: one tile per theme that has a hand cursor, each
// carrying its theme under Qt::UserRole, "应用主题" to apply the chosen one
// and "恢复系统默认方案" to go back to the scheme from before the first
// theme; the pointer size chosen beside them is applied with the theme. It closes (accepted) only after a theme was applied without fault.
// Without the user's theme folder, as on a first run, or with no theme at
// all, it opens all the same, a note under the list saying what is missing.
class ThemeBrowser : public QDialog {
    Q_OBJECT

public:
    ThemeBrowser(QuorvelGUI& window, const ThemeCatalogue& themes);

    QListWidget* theme_list() const { return theme_list_; }
    PointerSizeChoice* pointer_size() const { return pointer_size_; }

    // Selects the tile of the theme named so, when there is one.
    void select_theme(const std::string& theme_name);

public slots:
    void apply_theme();
    // "恢复系统默认方案": the cursor scheme from before the first theme.
    void restore_original_scheme();
    // Asks for a cursor pack and imports it.
    void import_pack();
    // "导出…": the chosen theme as a Windows pack or an Xcursor theme, as the
    // save dialog's filter or the file's ending asks.
    void export_theme();

protected:
    // A pack (folder, archive or .inf) dropped on the browser is imported.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void show_themes(const ThemeCatalogue& themes);
    void add_theme_item(const std::string& theme_name, const CursorFiles& cursor_files);
    // Imports the pack at `source`; the new theme then shows, selected.
    void import_pack_from(const std::filesystem::path& source);

    QuorvelGUI& window_;
    QListWidget* theme_list_ = nullptr;
    QLabel* note_ = nullptr;
    PointerSizeChoice* pointer_size_ = nullptr;
};

}  // namespace quorvel
