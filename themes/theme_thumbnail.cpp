#include "themes/theme_thumbnail.h"

#include <QFont>
#include <QPainter>

#include <stdexcept>

namespace quorvel {

QPixmap draw_theme_thumbnail(const QPixmap& hand, const QString& display_name, const QString& description) {
    QPixmap thumbnail(100, 120);
    thumbnail.fill(Qt::transparent);

    QPainter painter(&thumbnail);
    if (!painter.isActive()) throw std::runtime_error("cannot paint on the thumbnail pixmap");
    painter.drawPixmap(20, 10, hand.scaled(60, 60, Qt::KeepAspectRatio));

    painter.setPen(QColor(255, 255, 255));
    painter.setFont(QFont("Arial", 10, QFont::Bold));
    painter.drawText(QRect(0, 80, 100, 20), Qt::AlignCenter, display_name);

    painter.setPen(QColor(150, 150, 255));
    painter.setFont(QFont("Arial", 8, QFont::Normal));
    painter.drawText(QRect(0, 100, 100, 20), Qt::AlignCenter, description);
    painter.end();
    return thumbnail;
}

}  // namespace quorvel
