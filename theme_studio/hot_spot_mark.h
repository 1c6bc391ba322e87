#pragma once

#include <QPoint>
#include <QPointF>
#include <QSize>
#include <QWidget>

namespace quorvel::theme_studio {

// Puts a small red cross over `preview` (a `side` pixels square preview of
// an image `stored` pixels large, scaled down to fit and centred) where its
// hot spot `hot_spot`, in those pixels, lands.
void mark_hot_spot(QWidget& preview, QSize stored, QPoint hot_spot, int side);

// The same cross, drawn by `painter` at `at`.
void draw_hot_spot_cross(class QPainter& painter, QPointF at, double arm);

}  // namespace quorvel::theme_studio
