#include "cursor_tools/cursor_selection_dialog.h"

#include "app/pointer_size_choice.h"
#include "app/screen_fit.h"
#include "app/styles.h"
#include "cursor_tools/dialog_parts.h"
#include "engine/cursor_kinds.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The kinds older theme folders know, which fill the first column.
constexpr int first_column_rows = 10;

QString label_of(const quorvel::CursorChoice& choice) {
    return QString::fromUtf8(choice.label.data(), static_cast<qsizetype>(choice.label.size()));
}

}  // namespace

CursorSelectionDialog::CursorSelectionDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("选择光标类型"));
    setGeometry(300, 300, 400, 400);
    setStyleSheet(quorvel::styles::selection_dialog_style);

    auto* column = quorvel::cursor_tools::dialog_column(*this, 15);
    // The choices scroll when the screen is too short for them; the buttons
    // stay in sight below.
    choices_ = new QWidget;
    choices_->setObjectName("cursor_choices");
    auto* layout = new QVBoxLayout(choices_);
    layout->setSpacing(15);
    layout->setContentsMargins(0, 0, 0, 0);
    choices_scroll_ = quorvel::scrolling(choices_);
    column->addWidget(choices_scroll_);

    auto* title = new QLabel(QStringLiteral("请选择要设置的光标类型："));
    title->setStyleSheet(quorvel::styles::selection_title_style);
    layout->addWidget(title);

    // Two columns, so seventeen kinds fit a laptop's screen: the ten every
    // theme has always set, in their order, then the others.
    auto* grid = new QGridLayout;
    grid->setObjectName("cursor_choice_grid");
    grid->setHorizontalSpacing(20);
    grid->setVerticalSpacing(15);
    button_group_ = new QButtonGroup(this);
    button_group_->setExclusive(true);
    for (const auto& choice : quorvel::cursor_types) {
        auto* radio = new QRadioButton(label_of(choice));
        button_group_->addButton(radio);
        const auto place = static_cast<int>(radio_buttons.size());
        grid->addWidget(radio, place % first_column_rows, place / first_column_rows);
        radio_buttons.push_back(radio);
    }
    radio_buttons.front()->setChecked(true);
    layout->addLayout(grid);
    layout->addStretch();

    // Beside the scrolling kinds, so it stays in sight with the buttons.
    pointer_size = new quorvel::PointerSizeChoice;
    column->addWidget(pointer_size);

    const auto buttons = quorvel::cursor_tools::add_ok_cancel_row(*column);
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
    if (!fitted_to_screen_) {
        fitted_to_screen_ = true;
        // Ten padded radio buttons in a row want more than the dialog's 400
        // pixels, and two columns of them more than its width: it grows to
        // show them all where the screen has room, and scrolls them where it
        // has not.
        const int unseen = choices_->minimumSizeHint().height() - choices_scroll_->minimumSizeHint().height();
        const int wanted_height = layout()->totalMinimumSize().height() + std::max(unseen, 0);
        // Room for the labels as they want to be, and for a scroll bar where
        // the screen is short.
        const QMargins margins = layout()->contentsMargins();
        const int wanted_width = choices_->sizeHint().width() + margins.left() + margins.right() +
                                 choices_scroll_->verticalScrollBar()->sizeHint().width();
        quorvel::fit_into_screen(*this, size().expandedTo(QSize(wanted_width, wanted_height)));
    }
    QDialog::showEvent(event);
}
