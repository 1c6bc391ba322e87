#include "cursor_tools/dialog_parts.h"

#include "app/styles.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace quorvel::cursor_tools {

QVBoxLayout* dialog_column(QDialog& dialog, int spacing) {
    auto* column = new QVBoxLayout(&dialog);
    column->setSpacing(spacing);
    column->setContentsMargins(20, 20, 20, 20);
    return column;
}

OkCancelButtons add_ok_cancel_row(QVBoxLayout& column) {
    auto* row = new QHBoxLayout;
    row->setSpacing(15);
    row->addStretch();
    // "确定" takes the dialog's sheet; only "取消" has one of its own.
    auto* ok = new QPushButton(QStringLiteral("确定"));
    auto* cancel = new QPushButton(QStringLiteral("取消"));
    cancel->setStyleSheet(styles::cancel_button_style);
    row->addWidget(ok);
    row->addWidget(cancel);
    column.addLayout(row);
    return {ok, cancel};
}

}  // namespace quorvel::cursor_tools
