#include "cursor_tools/animation_options_dialog.h"

#include "app/styles.h"
#include "cursor_tools/dialog_parts.h"
#include "cursor_tools/multi_size_box.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace quorvel::cursor_tools {

AnimationOptionsDialog::AnimationOptionsDialog(const QString& gif_name, const QString& output_name, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QStringLiteral("动图转动态光标文件"));
    setStyleSheet(styles::hotspot_dialog_style);
    // Wide enough for its title and for long file names.
    setMinimumWidth(420);
    auto* layout = dialog_column(*this, 15);

    files_label = new QLabel(QStringLiteral("输入文件: %1\n输出文件: %2").arg(gif_name, output_name));
    files_label->setObjectName("files_label");
    files_label->setTextFormat(Qt::PlainText);  // file names are outside text
    layout->addWidget(files_label);

    multi_size_box = new MultiSizeBox(QStringLiteral("gif_to_animated_cursor/multi_size"));
    layout->addWidget(multi_size_box);

    // Off unless asked for each time: every frame then shows for 100 ms, as
    // this button always made them.
    own_delays_box = new QCheckBox(QStringLiteral("保留动图自身的帧延迟"));
    own_delays_box->setObjectName("own_delays_box");
    own_delays_box->setStyleSheet(styles::option_style);
    own_delays_box->setPalette(multi_size_box->palette());
    own_delays_box->setToolTip(QStringLiteral("不勾选时每帧显示 100 毫秒"));
    layout->addWidget(own_delays_box);

    const auto buttons = add_ok_cancel_row(*layout);
    // Enter starts the work, as the file choosers before it were answered.
    buttons.ok->setDefault(true);
    connect(buttons.ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(buttons.cancel, &QPushButton::clicked, this, &QDialog::reject);
}

CursorSizes AnimationOptionsDialog::sizes() const { return multi_size_box->sizes(); }

bool AnimationOptionsDialog::own_delays() const { return own_delays_box->isChecked(); }

}  // namespace quorvel::cursor_tools
