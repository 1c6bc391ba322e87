#pragma once

#include <QDialog>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace quorvel {
class PointerSizeChoice;
}

class QButtonGroup;
class QRadioButton;
class QScrollArea;

// "选择光标类型": one radio button per cursor kind the user may replace, in the
// selection order of the kind table, the first one checked; below them the
// pointer size, applied with the cursor.
class CursorSelectionDialog : public QDialog {
    Q_OBJECT

public:
    explicit CursorSelectionDialog(QWidget* parent);

    // Set by on_ok; nothing until then.
    std::optional<std::uint32_t> selected_cursor_type;
    std::optional<QString> selected_cursor_name;

    std::vector<QRadioButton*> radio_buttons;
    quorvel::PointerSizeChoice* pointer_size = nullptr;

public slots:
    void on_ok();
    void on_cancel();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QButtonGroup* button_group_ = nullptr;
    QWidget* choices_ = nullptr;
    QScrollArea* choices_scroll_ = nullptr;
    bool fitted_to_screen_ = false;
};
