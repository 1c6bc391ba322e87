#include "resources/shapes.h"

#include <QPolygonF>

namespace quorvel::resources {

QPainterPath arrow_path() {
    QPainterPath path;
    path.addPolygon(QPolygonF({{0, 0}, {0, 21}, {5, 16}, {9, 25}, {12, 24}, {8, 15}, {15, 15}}));
    path.closeSubpath();
    return path;
}

}  // namespace quorvel::resources
