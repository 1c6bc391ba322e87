#pragma once

#include "engine/studio/theme_model.h"

#include <QDialog>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace quorvel::theme_studio {

class CheckList;
class HotSpotView;
class RoleGrid;
class SizeRows;
enum class Repair;

// The theme studio: the seventeen roles of one theme as tiles with one row
// of actions on the chosen role, the chosen role's hot spot zoomed to be clicked and its image at every size each
// system shows, the checks with their repairs, and the edits made so far.
// Everything happens on the theme's copy in memory; "保存" writes it, and
// closing with edits unsaved asks first.
class StudioDialog : public QDialog {
    Q_OBJECT

public:
    // `as_copy`: the theme may not be written where it is (the developer
    // theme, a folder the program cannot write); saving asks for a new name.
    StudioDialog(QWidget* parent, studio::ThemeModel model, bool as_copy);

    const studio::ThemeModel& model() const { return model_; }
    // The name the theme was last saved under; empty while unsaved.
    const std::string& saved_name() const { return saved_name_; }
    RoleGrid* role_grid() const { return grid_; }
    HotSpotView* hot_spot_view() const { return hot_spot_view_; }

public slots:
    // "保存", or "另存为" while the theme may not be written where it is.
    void save_clicked();
    void save();
    void save_as();
    void choose(std::uint32_t role);
    void set_preview_side(int side);

protected:
    void reject() override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* build_tiles();
    QLayout* build_role_actions();
    QWidget* build_side_panel();
    QLayout* build_buttons();
    // Shows the model as it is now: every tile, the chosen role, the checks.
    void refresh();
    void show_tile(std::uint32_t role);
    // The chosen role outlined, zoomed and at every size.
    void show_chosen();
    // Takes the outcome of one edit: shown in the list of edits on success,
    // a box with its reason on failure.
    void edited(const Outcome<void>& outcome, const QString& what, std::uint32_t role);
    void report_load_failures();
    bool ask_to_keep_edits();

    // The role actions (studio_role_actions.cpp).
    void choose_file(std::uint32_t role);
    void take_file(std::uint32_t role, const std::filesystem::path& file);
    void clear_role(std::uint32_t role);
    void make_from_image(std::uint32_t role);
    void make_from_gif(std::uint32_t role);
    void move_hot_spot(QPoint pixel);
    void repair(Repair repair, std::uint32_t role);

    studio::ThemeModel model_;
    bool as_copy_ = false;
    std::string saved_name_;
    std::uint32_t chosen_ = 0;
    int preview_side_ = 48;
    bool fitted_to_screen_ = false;

    RoleGrid* grid_ = nullptr;
    QLabel* chosen_label_ = nullptr;
    HotSpotView* hot_spot_view_ = nullptr;
    SizeRows* size_rows_ = nullptr;
    CheckList* check_list_ = nullptr;
    QListWidget* edits_ = nullptr;
    QComboBox* preview_size_ = nullptr;
    QPushButton* save_button_ = nullptr;
    std::vector<QPushButton*> role_buttons_;  // the chosen role's repairs
    QPushButton* clear_button_ = nullptr;
};

}  // namespace quorvel::theme_studio
