#include "themes/theme_thumbnail.h"

#include <QFont>
#include <QPainter>

#include <stdexcept>

namespace quorvel {

QPixmap draw_theme_thumbnail(const QImage& hand, const QString& display_name, const QString& description) {
    QImage thumbnail(100, 120, QImage::Format_ARGB32_Premultiplied);
    thumbnail.fill(Qt::transparent);

    QPainter painter(&thumbnail);
    if (!painter.isActive()) throw std::runtime_error("cannot paint on the thumbnail");
    // Scaled while drawn, without smoothing, as a fast scaling of the
    // picture would; no scaled copy is made on the way.
    painter.drawImage(QRect(QPoint(20, 10), hand.size().scaled(60, 60, Qt::KeepAspectRatio)), hand);

    painter.setPen(QColor(255, 255, 255));
    painter.setFont(QFont("Arial", 10, QFont::Bold));
    painter.drawText(QRect(0, 80, 100, 20), Qt::AlignCenter, display_name);

    painter.setPen(QColor(150, 150, 255));
    painter.setFont(QFont("Arial", 8, QFont::Normal));
    painter.drawText(QRect(0, 100, 100, 20), Qt::AlignCenter, description);
    painter.end();
    return QPixmap::fromImage(std::move(thumbnail));
}

}  // namespace quorvel
