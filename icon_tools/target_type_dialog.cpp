#include "icon_tools/target_type_dialog.h"

#include "app/styles.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int button_height = 36;

}  // namespace

TargetTypeDialog::TargetTypeDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("选择目标类型"));
    setMinimumWidth(400);
    setStyleSheet(quorvel::styles::target_dialog_style);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(15);

    auto* title_label = new QLabel(QStringLiteral("选择目标类型"));
    title_label->setObjectName("title_label");
    title_label->setStyleSheet(quorvel::styles::form_title_style);
    title_label->setAlignment(Qt::AlignCenter);
    layout->addWidget(title_label);

    auto* prompt_label = new QLabel(QStringLiteral("请选择要更改图标的目标类型："));
    prompt_label->setObjectName("prompt_label");
    prompt_label->setAlignment(Qt::AlignCenter);
    layout->addWidget(prompt_label);

    auto* button_layout = new QHBoxLayout;
    button_layout->setObjectName("button_layout");
    button_layout->setSpacing(15);
    button_layout->addStretch();
    const struct {
        const char* name;
        QString text;
        void (TargetTypeDialog::*slot)();
    } buttons[] = {
        {"file_btn", QStringLiteral("选择文件"), &TargetTypeDialog::select_file},
        {"folder_btn", QStringLiteral("选择文件夹"), &TargetTypeDialog::select_folder},
        {"cancel_btn", QStringLiteral("取消"), &TargetTypeDialog::cancel},
    };
    for (const auto& [name, text, slot] : buttons) {
        auto* button = new QPushButton(text);
        button->setObjectName(name);
        button->setFixedHeight(button_height);
        connect(button, &QPushButton::clicked, this, slot);
        button_layout->addWidget(button);
    }
    button_layout->addStretch();
    layout->addLayout(button_layout);
}

void TargetTypeDialog::select_file() {
    selection_result = QStringLiteral("file");
    accept();
}

void TargetTypeDialog::select_folder() {
    selection_result = QStringLiteral("folder");
    accept();
}

void TargetTypeDialog::cancel() {
    selection_result = QStringLiteral("cancel");
    reject();
}
