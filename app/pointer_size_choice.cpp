#include "app/pointer_size_choice.h"

#include "app/dialogs.h"
#include "app/styles.h"
#include "engine/diagnostics.h"
#include "engine/pointer_size.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>

#include <algorithm>
#include <string>

namespace quorvel {

PointerSizeChoice::PointerSizeChoice(QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(QStringLiteral("指针大小"));
    row->addWidget(label);
    combo_ = new QComboBox;
    combo_->setObjectName("pointer_size_choice");
    combo_->setStyleSheet(quorvel::styles::option_style);
    label->setBuddy(combo_);
    row->addWidget(combo_);
    row->addStretch();
    show_current();
}

std::optional<std::uint32_t> PointerSizeChoice::chosen() const {
    const QVariant size = combo_->currentData();
    if (!size.isValid()) return std::nullopt;
    return size.value<std::uint32_t>();
}

void PointerSizeChoice::show_current() {
    combo_->clear();
    combo_->addItem(QStringLiteral("系统默认"));
    const auto offered = offered_pointer_sizes();
    for (const std::uint32_t size : offered) combo_->addItem(QString::number(size), QVariant::fromValue(size));
    const auto current = pointer_size_in_use();
    if (!current) return;
    if (std::find(offered.begin(), offered.end(), *current) == offered.end()) {
        // In order among the others, after "系统默认".
        int place = 1;
        while (place < combo_->count() && combo_->itemData(place).value<std::uint32_t>() < *current) ++place;
        combo_->insertItem(place, QString::number(*current), QVariant::fromValue(*current));
    }
    combo_->setCurrentIndex(combo_->findData(QVariant::fromValue(*current)));
}

bool apply_pointer_size_choice(QWidget* parent, const PointerSizeChoice& choice, bool reload) {
    const auto size = choice.chosen();
    if (!pointer_size_changes(size)) return true;
    RecordingSink lines;
    const bool done = (reload ? set_pointer_size(size, lines) : store_pointer_size(size, lines)).ok();
    if (!done) {
        dialogs().warning(parent, QStringLiteral("失败"),
                          QStringLiteral("指针大小设置失败。\n\n详细信息:\n") + QString::fromStdString(lines.text()));
    }
    return done;
}

}  // namespace quorvel
