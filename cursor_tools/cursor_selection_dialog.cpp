#include "cursor_tools/cursor_selection_dialog.h"

#include "app/styles.h"
#include "cursor_tools/dialog_parts.h"
#include "engine/cursor_kinds.h"

#include <QButtonGroup>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

QString label_of(const quorvel::CursorChoice& choice) {
    return QString::fromUtf8(choice.label.data(), static_cast<qsizetype>(choice.label.size()));
}

}  // namespace

CursorSelectionDialog::CursorSelectionDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("选择光标类型"));
    setGeometry(300, 300, 400, 400);
    setStyleSheet(quorvel::styles::selection_dialog_style);

    auto* layout = quorvel::cursor_tools::dialog_column(*this, 15);

    auto* title = new QLabel(QStringLiteral("请选择要设置的光标类型："));
    title->setStyleSheet(quorvel::styles::selection_title_style);
    layout->addWidget(title);

    button_group_ = new QButtonGroup(this);
    button_group_->setExclusive(true);
    for (const auto& choice : quorvel::cursor_types) {
        auto* radio = new QRadioButton(label_of(choice));
        button_group_->addButton(radio);
        radio_buttons.push_back(radio);
        layout->addWidget(radio);
    }
    radio_buttons.front()->setChecked(true);
    layout->addStretch();

    const auto buttons = quorvel::cursor_tools::add_ok_cancel_row(*layout);
    connect(buttons.ok, &QPushButton::clicked, this, &CursorSelectionDialog::on_ok);
    connect(buttons.cancel, &QPushButton::clicked, this, &CursorSelectionDialog::on_cancel);
}

void CursorSelectionDialog::on_ok() {
    for (std::size_t i = 0; i < radio_buttons.size(); ++i) {
        if (radio_buttons[i]->isChecked()) {
            selected_cursor_type = quorvel::cursor_types[i].id;
            selected_cursor_name = label_of(quorvel::cursor_types[i]);
            break;
        }
    }
    accept();
}

void CursorSelectionDialog::on_cancel() { reject(); }

void CursorSelectionDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Ten padded radio buttons make the dialog taller than its 400 pixels; at
    // y 300 its buttons would fall off a 768-pixel screen. Lift it just enough.
    const QRect available = screen()->availableGeometry();
    const QRect frame = frameGeometry();
    if (frame.bottom() > available.bottom()) move(x(), std::max(available.top(), y() - (frame.bottom() - available.bottom())));
}
