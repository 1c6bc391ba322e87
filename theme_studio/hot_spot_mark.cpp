/*
 * Computes and draws the hot spot's cross for a preview, in coordinates from the preview's own
 * corner.
 */
#include "theme_studio/hot_spot_mark.h"

#include <QPainter>

#include <algorithm>

namespace quorvel::theme_studio {

QPointF hot_spot_place(QSize stored, QPoint hot_spot, int side) {
    const double width = std::max(stored.width(), 1), height = std::max(stored.height(), 1);
    const double scale = std::min({1.0, side / width, side / height});
    // A 128x64 image in a 64 preview has scale 0.5 and corner (0, 16), so pixel (10, 10) lands at
    // (5.25, 21.25).
    const QPointF corner((side - width * scale) / 2, (side - height * scale) / 2);
    return corner + QPointF(hot_spot.x() + 0.5, hot_spot.y() + 0.5) * scale;
}

void draw_hot_spot_cross(QPainter& painter, QPointF at, double arm) {
    painter.setPen(QPen(QColor(255, 0, 0), 1.5));
    painter.drawLine(at - QPointF(arm, 0), at + QPointF(arm, 0));
    painter.drawLine(at - QPointF(0, arm), at + QPointF(0, arm));
}

}  // namespace quorvel::theme_studio
