#include "theme_studio/role_tile.h"

#include "theme_studio/hot_spot_mark.h"
#include "themes/cursor_preview.h"
#include "themes/pack_import.h"
#include "themes/theme_roles.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGridLayout>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace quorvel::theme_studio {

namespace {

// The largest preview size the studio offers, which the picture's place
// keeps whatever size is chosen, so tiles do not jump.
constexpr int picture_side = 96;

}  // namespace

RoleTile::RoleTile(const CursorKind& role, QWidget* parent) : QFrame(parent), role_(role) {
    setObjectName(QStringLiteral("role_%1").arg(QString::fromUtf8(role.theme_key.data(), static_cast<qsizetype>(role.theme_key.size()))));
    setFrameShape(QFrame::StyledPanel);
    // Drawn by the studio's style sheet (studio_style): one sheet for every
    // tile, read once, instead of one per tile.
    setAcceptDrops(true);
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(4);

    auto* label = new QLabel(role_label(role));
    label->setObjectName("role_label");
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);

    picture_ = new QWidget;
    picture_->setFixedSize(picture_side, picture_side);
    new QVBoxLayout(picture_);
    picture_->layout()->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(picture_, 0, Qt::AlignCenter);
    unset_ = new QLabel(QStringLiteral("未设置"), picture_);
    unset_->setObjectName("unset_label");
    unset_->setAlignment(Qt::AlignCenter);
    picture_->layout()->addWidget(unset_);

    auto* buttons = new QGridLayout;
    buttons->setSpacing(2);
    const auto add = [&](const char* name, const QString& text, void (RoleTile::*signal)(), int place) {
        auto* button = new QPushButton(text);
        button->setObjectName(name);
        connect(button, &QPushButton::clicked, this, signal);
        buttons->addWidget(button, place / 2, place % 2);
    };
    add("choose_file_button", QStringLiteral("选择文件…"), &RoleTile::choose_file, 0);
    add("from_image_button", QStringLiteral("从图片制作…"), &RoleTile::make_from_image, 1);
    add("from_gif_button", QStringLiteral("从动图制作…"), &RoleTile::make_from_gif, 2);
    add("clear_button", QStringLiteral("清除"), &RoleTile::clear, 3);
    layout->addLayout(buttons);
}

void RoleTile::show_cursor(const TileCursor* cursor, int side) {
    delete preview_;
    preview_ = nullptr;
    unset_->setVisible(cursor == nullptr);
    if (!cursor) return;
    preview_ = new CursorPreview(cursor->frames, cursor->sequence, cursor->rates_jiffies, cursor->image, side, picture_);
    preview_->setObjectName("role_preview");
    picture_->layout()->addWidget(preview_);
    picture_->layout()->setAlignment(preview_, Qt::AlignCenter);
    mark_hot_spot(*preview_, cursor->stored_size, cursor->hot_spot, side);
}

void RoleTile::set_chosen(bool chosen) {
    if (property("chosen").toBool() == chosen) return;
    setProperty("chosen", chosen);
    // The sheet reads the property once per polish.
    style()->unpolish(this);
    style()->polish(this);
}

void RoleTile::mousePressEvent(QMouseEvent* event) {
    QFrame::mousePressEvent(event);
    emit chosen();
}

void RoleTile::dragEnterEvent(QDragEnterEvent* event) {
    if (!dropped_paths(*event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void RoleTile::dropEvent(QDropEvent* event) {
    const auto paths = dropped_paths(*event->mimeData());
    if (paths.isEmpty()) return;
    event->acceptProposedAction();
    // What the drop sets may end in a box: opened from inside the drop, it
    // would keep the file manager that started the drag waiting.
    QTimer::singleShot(0, this, [this, file = paths.front()] { emit dropped(file); });
}

}  // namespace quorvel::theme_studio
