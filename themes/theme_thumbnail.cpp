#include "themes/theme_thumbnail.h"

#include <QFont>
#include <QFontMetrics>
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

    // A text wider than its row is shortened in the middle, keeping both
    // ends, rather than cut off at both edges of the centred row, where two
    // names that differ only at their ends would look the same.
    const auto draw_row = [&painter](int top, const QString& text) {
        const QRect row(0, top, 100, 20);
        painter.drawText(row, Qt::AlignCenter, painter.fontMetrics().elidedText(text, Qt::ElideMiddle, row.width()));
    };
    painter.setPen(QColor(255, 255, 255));
    painter.setFont(QFont("Arial", 10, QFont::Bold));
    draw_row(80, display_name);

    painter.setPen(QColor(150, 150, 255));
    painter.setFont(QFont("Arial", 8, QFont::Normal));
    draw_row(100, description);
    painter.end();
    return QPixmap::fromImage(std::move(thumbnail));
}

}  // namespace quorvel
