#pragma once

#include "themes/theme_catalogue.h"

#include <QDialog>

#include <optional>
#include <string>

class QHBoxLayout;
class QLabel;
class QListWidget;
class ToolHost;

namespace quorvel {

class PointerSizeChoice;

// The modal theme browser: one tile per theme folder, each carrying its
// theme under Qt::UserRole, "应用主题" to apply the chosen one
// and "恢复系统默认方案" to go back to the scheme from before the first
// theme; the pointer size chosen beside them is applied with the theme. It closes (accepted) only after a theme was applied without fault.
// Without the user's theme folder, as on a first run, or with no theme at
// all, it opens all the same, a note under the list saying what is missing.
class ThemeBrowser : public QDialog {
    Q_OBJECT

public:
    ThemeBrowser(ToolHost& window, const ThemeCatalogue& themes);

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
    // "新建主题" and "编辑主题": the theme studio, on a new theme or the
    // chosen one; a theme saved there shows, selected.
    void new_theme();
    void edit_theme();
    // "重命名" and "删除" of the chosen theme's folder; the developer
    // theme, which ships with the program, is neither.
    void rename_theme();
    void delete_theme();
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
    void show_selected_details();
    QHBoxLayout* theme_buttons();
    // The chosen theme; without one, a box says to choose one first.
    std::optional<Theme> selected_theme();
    // The chosen theme's folder when it is one of the user's; otherwise a
    // box says why it cannot be changed here.
    std::optional<std::filesystem::path> chosen_user_folder(const QString& what);
    // Reads the themes again and selects the one named `selected`.
    void refresh(const std::string& selected);
    // Imports the pack at `source`; the new theme then shows, selected.
    void import_pack_from(const std::filesystem::path& source);

    ToolHost& window_;
    QListWidget* theme_list_ = nullptr;
    QLabel* note_ = nullptr;
    QLabel* details_ = nullptr;
    PointerSizeChoice* pointer_size_ = nullptr;
};

}  // namespace quorvel
