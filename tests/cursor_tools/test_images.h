#pragma once

#include <QColor>
#include <QImage>
#include <QString>

#include <filesystem>

namespace quorvel::testing {

// Writes a PNG of `width` x `height` filled with `colour` and returns its path.
inline QString write_png(const std::filesystem::path& path, int width, int height,
                         QColor colour = QColor(20, 120, 220)) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(colour);
    const QString name = QString::fromStdString(path.string());
    image.save(name, "PNG");
    return name;
}

}  // namespace quorvel::testing
