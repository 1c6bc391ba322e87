#pragma once

#include "formats/cursor_reader.h"

#include <QWidget>

namespace quorvel::theme_studio {

// The image a preview of `cursor` shows first: the largest of its first
// frame. `cursor` holds at least one frame.
const CursorFrame& shown_frame(const CursorFile& cursor);

// Puts a small red cross over `preview` (a `side` pixels square preview of
// `cursor`, its picture scaled down to fit and centred) where the hot spot
// of the shown image lands.
void mark_hot_spot(QWidget& preview, const CursorFile& cursor, int side);

// The same cross, drawn by `painter` at `at`.
void draw_hot_spot_cross(class QPainter& painter, QPointF at, double arm);

}  // namespace quorvel::theme_studio
