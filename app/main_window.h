#pragma once

#include "app/tool_host.h"

#include <QString>

#include <filesystem>
#include <string>
#include <vector>

class QPushButton;

// The one main window. Its buttons' handlers forward to the tool folders,
// so this class reads as one list while each folder holds only its own work.
class QuorvelGUI : public ToolHost {
    Q_OBJECT

public:
    QuorvelGUI();

    QString get_button_style() const;
    QString get_restart_button_style() const;
    QString get_folder_button_style() const;
    QString get_groupbox_style() const;
    void set_background();

    QString create_work_directory();

    QPushButton* restart_btn = nullptr;
    QPushButton* open_folder_btn = nullptr;
    QPushButton* set_cursor_btn = nullptr;
    QPushButton* restore_cursor_btn = nullptr;
    QPushButton* image_to_cursor_btn = nullptr;
    QPushButton* create_animated_cursor_btn = nullptr;
    QPushButton* image_to_ico_btn = nullptr;
    QPushButton* resize_ico_btn = nullptr;
    QPushButton* change_file_icon_btn = nullptr;
    QPushButton* theme_cursor_btn = nullptr;

public slots:
    void restart_application();
    void open_work_directory();
    void set_custom_cursor();
    void restore_default_cursor();
    void convert_image_to_cursor();
    void convert_gif_to_animated_cursor();
    void convert_image_to_ico();
    void resize_ico_file();
    void change_file_icon();
    void show_cursor_themes();

public:
    // The theme browser, with the theme named `selected_theme` chosen.
    void open_theme_browser(const std::string& selected_theme);
    std::string open_theme_studio(QWidget* parent, const std::string& theme_name,
                                  const std::filesystem::path& folder) override;
    // Imports a cursor pack and opens the browser on the new theme.
    void import_cursor_pack(const std::filesystem::path& source);
    // A pack named on the command line (as "Open with" passes it) is imported
    // as if it had been dropped; `arguments` are the program's own, as the
    // system holds them (StartArguments::own).
    void open_command_line_pack(const std::vector<std::string>& arguments);

protected:
    void showEvent(QShowEvent* event) override;
    // A cursor pack dropped on the window is imported.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void build_widgets();

    bool fitted_to_screen_ = false;
};
