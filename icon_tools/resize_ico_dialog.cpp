#include "icon_tools/resize_ico_dialog.h"

#include "app/styles.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

constexpr int row_height = 36;
constexpr int smallest_side = 1;
constexpr int largest_side = 512;
constexpr int default_side = 128;

QFrame* add_panel(QVBoxLayout* layout, const char* name) {
    auto* panel = new QFrame;
    panel->setObjectName(name);
    panel->setStyleSheet(quorvel::styles::info_panel_style);
    layout->addWidget(panel);
    return panel;
}

QSpinBox* add_side_row(QVBoxLayout* layout, const QString& label_text, const char* name) {
    auto* row = new QHBoxLayout;
    auto* label = new QLabel(label_text);
    label->setFixedWidth(60);
    row->addWidget(label);
    auto* spin = new QSpinBox;
    spin->setObjectName(name);
    spin->setRange(smallest_side, largest_side);
    spin->setValue(default_side);
    spin->setSuffix(QStringLiteral(" 像素"));
    spin->setFixedHeight(row_height);
    row->addWidget(spin);
    layout->addLayout(row);
    return spin;
}

QPushButton* add_button(QHBoxLayout* row, const QString& text, const char* name) {
    auto* button = new QPushButton(text);
    button->setObjectName(name);
    button->setFixedHeight(row_height);
    button->setMinimumWidth(100);
    row->addWidget(button);
    return button;
}

}  // namespace

ResizeIcoDialog::ResizeIcoDialog(QWidget* parent, int width, int height) : QDialog(parent) {
    setWindowTitle(QStringLiteral("修改 ICO 尺寸"));
    setMinimumWidth(450);
    setStyleSheet(quorvel::styles::resize_dialog_style);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(15);

    auto* title_label = new QLabel(QStringLiteral("修改 ICO 尺寸"));
    title_label->setObjectName("title_label");
    title_label->setStyleSheet(quorvel::styles::form_title_style);
    title_label->setAlignment(Qt::AlignCenter);
    layout->addWidget(title_label);

    auto* info_layout = new QVBoxLayout(add_panel(layout, "info_panel"));
    info_layout->setContentsMargins(15, 10, 15, 10);
    const QString size_text =
        QStringLiteral("原始尺寸: <span style='color: #00d4ff; font-weight: bold;'>%1 x %2</span> 像素");
    auto* size_label = new QLabel(size_text.arg(width).arg(height));
    size_label->setObjectName("size_label");
    size_label->setTextFormat(Qt::RichText);
    size_label->setStyleSheet(quorvel::styles::info_label_style);
    info_layout->addWidget(size_label);

    auto* size_layout = new QVBoxLayout(add_panel(layout, "size_panel"));
    size_layout->setContentsMargins(15, 15, 15, 15);
    size_layout->setSpacing(10);
    width_spin = add_side_row(size_layout, QStringLiteral("宽度:"), "width_spin");
    height_spin = add_side_row(size_layout, QStringLiteral("高度:"), "height_spin");

    auto* button_row = new QHBoxLayout;
    button_row->setSpacing(15);
    button_row->addStretch();
    connect(add_button(button_row, QStringLiteral("确定"), "ok_btn"), &QPushButton::clicked, this, &QDialog::accept);
    connect(add_button(button_row, QStringLiteral("取消"), "cancel_btn"), &QPushButton::clicked, this,
            &QDialog::reject);
    button_row->addStretch();
    layout->addLayout(button_row);
}

int ResizeIcoDialog::new_width() const { return width_spin->value(); }
int ResizeIcoDialog::new_height() const { return height_spin->value(); }
