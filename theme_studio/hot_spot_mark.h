#pragma once

#include <QPoint>
#include <QPointF>
#include <QSize>

class QPainter;

namespace quorvel::theme_studio {

// Where, in a `side` pixels square preview of an image `stored` pixels
// large (scaled down to fit and centred), the middle of the hot spot's
// pixel `hot_spot` lands.
QPointF hot_spot_place(QSize stored, QPoint hot_spot, int side);

// A small red cross, drawn by `painter` at `at`.
void draw_hot_spot_cross(QPainter& painter, QPointF at, double arm);

}  // namespace quorvel::theme_studio
