#include "cursor_tools/hotspot_dialog.h"

#include "app/styles.h"
#include "cursor_tools/dialog_parts.h"
#include "cursor_tools/image_preview_widget.h"
#include "cursor_tools/multi_size_box.h"

#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

constexpr int last_cursor_pixel = 31;

QSpinBox* coordinate_spin(const char* name) {
    auto* spin = new QSpinBox;
    spin->setObjectName(name);
    spin->setRange(0, last_cursor_pixel);
    spin->setValue(0);
    return spin;
}

QLabel* centred_label(const char* name, const QString& text, const char* sheet) {
    auto* label = new QLabel(text);
    label->setObjectName(name);
    label->setStyleSheet(sheet);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

}  // namespace

HotspotDialog::HotspotDialog(const QString& image_path, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("设置光标热点 - 点击图片选择热点位置"));
    setGeometry(200, 200, 450, 500);
    setStyleSheet(quorvel::styles::hotspot_dialog_style);

    auto* layout = quorvel::cursor_tools::dialog_column(*this, 20);

    info_label = centred_label("info_label", QStringLiteral("点击图片选择热点位置（红色十字标记）"),
                               quorvel::styles::hotspot_info_style);
    layout->addWidget(info_label);

    preview_widget = new ImagePreviewWidget(this);
    preview_widget->setObjectName("preview_widget");
    preview_widget->set_image(image_path);
    layout->addWidget(preview_widget, 0, Qt::AlignCenter);

    coord_label = centred_label("coord_label", QStringLiteral("当前选择: X=0, Y=0"), quorvel::styles::coord_label_style);
    layout->addWidget(coord_label);

    auto* form = new QFormLayout;
    form->setSpacing(10);
    hot_x_spin = coordinate_spin("hot_x_spin");
    hot_y_spin = coordinate_spin("hot_y_spin");
    form->addRow(QStringLiteral("热点 X 坐标:"), hot_x_spin);
    form->addRow(QStringLiteral("热点 Y 坐标:"), hot_y_spin);
    layout->addLayout(form);

    multi_size_box = new quorvel::cursor_tools::MultiSizeBox(QStringLiteral("image_to_cursor/multi_size"));
    layout->addWidget(multi_size_box);

    const auto buttons = quorvel::cursor_tools::add_ok_cancel_row(*layout);
    connect(buttons.ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(buttons.cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(preview_widget, &ImagePreviewWidget::clicked, this, &HotspotDialog::update_coord_label);
}

void HotspotDialog::update_coord_label() {
    const auto position = preview_widget->get_click_pos();
    if (!position) {
        coord_label->setText(QStringLiteral("当前选择: 请点击图片"));
        return;
    }
    coord_label->setText(QStringLiteral("当前选择: X=%1, Y=%2").arg(position->x()).arg(position->y()));
    hot_x_spin->setValue(position->x());
    hot_y_spin->setValue(position->y());
}

QPoint HotspotDialog::hot_spot() const {
    if (const auto clicked = preview_widget->get_click_pos()) return *clicked;
    return {hot_x_spin->value(), hot_y_spin->value()};
}

quorvel::CursorSizes HotspotDialog::sizes() const { return multi_size_box->sizes(); }
