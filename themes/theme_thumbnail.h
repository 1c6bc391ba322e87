#pragma once

#include <QImage>
#include <QPixmap>
#include <QString>

namespace quorvel {

// A browser tile's picture, 100x120 on transparent: the hand cursor fitted
// into 60x60 near the top, the display name below it and the description
// under that.
QPixmap draw_theme_thumbnail(const QImage& hand, const QString& display_name, const QString& description);

}  // namespace quorvel
