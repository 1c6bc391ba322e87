#include "resources/developer_cursors.h"

#include "resources/shapes.h"

#include <QPainter>
#include <QTransform>

#include <functional>

namespace quorvel::resources {

namespace {

constexpr int side = 32;
const QColor developer_blue(0, 128, 255);
// Shapes centred on the picture sit on pixel (16, 16): its centre is (16.5, 16.5).
constexpr double centre = 16.5;

QPainterPath rect(double x, double y, double width, double height, double radius = 0) {
    QPainterPath path;
    path.addRoundedRect(x, y, width, height, radius, radius);
    return path;
}

QPainterPath ring(QPointF middle, double outer, double inner) {
    QPainterPath path;
    path.addEllipse(middle, outer, outer);
    path.addEllipse(middle, inner, inner);  // the default odd-even fill leaves the hole
    return path;
}

// A two-headed arrow through the centre along the x axis, turned by `degrees`
// (clockwise on screen, rows growing downwards).
QPainterPath resize_arrow(double degrees, double half_length) {
    const double head = 6;
    const double shaft = 2;
    const double neck = half_length - head;
    QPainterPath path;
    path.moveTo(-half_length, 0);
    path.lineTo(-neck, -head);
    path.lineTo(-neck, -shaft);
    path.lineTo(neck, -shaft);
    path.lineTo(neck, -head);
    path.lineTo(half_length, 0);
    path.lineTo(neck, head);
    path.lineTo(neck, shaft);
    path.lineTo(-neck, shaft);
    path.lineTo(-neck, head);
    path.closeSubpath();
    return QTransform().translate(centre, centre).rotate(degrees).map(path);
}

// The pointer arrow with its tip on the centre of pixel (1, 1).
QPainterPath tip_arrow(double scale) {
    return QTransform().translate(1.5, 1.5).scale(scale, scale).map(arrow_path());
}

QPainterPath hand() {
    QPainterPath path = rect(10, 1.5, 5, 17, 2.5);  // the pointing finger, its tip at (12.5, 1.5)
    path = path.united(rect(15, 9, 4.5, 10, 2.2));
    path = path.united(rect(19.5, 10, 4.5, 9, 2.2));
    path = path.united(rect(24, 11.5, 4, 8, 2));
    path = path.united(rect(10, 14, 18, 14, 4));
    path = path.united(rect(5, 14, 7, 8, 3.5));  // the thumb
    return path.simplified();
}

QImage draw(const std::function<void(QPainter&)>& paint) {
    QImage picture(side, side, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    paint(painter);
    return picture;
}

// The outline is stroked first and the shape filled over it, so the white
// lies outside the shape and thin strokes stay blue.
void outlined(QPainter& painter, const QPainterPath& shape) {
    painter.strokePath(shape, QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.fillPath(shape, developer_blue);
}

QImage picture_of(const QPainterPath& shape) {
    return draw([&](QPainter& painter) { outlined(painter, shape); });
}

}  // namespace

std::vector<DeveloperCursor> draw_developer_cursors() {
    const int middle = static_cast<int>(centre);
    return {
        {"常态", picture_of(tip_arrow(1)), 1, 1},
        {"手指形", draw([](QPainter& painter) {
             outlined(painter, hand());
             painter.setPen(QPen(Qt::white, 1));
             for (const double x : {15.5, 19.5, 23.5}) painter.drawLine(QPointF(x, 13), QPointF(x, 18));
         }),
         12, 1},
        {"十字光标", picture_of(rect(4, 15, 25, 3).united(rect(15, 4, 3, 25))), middle, middle},
        {"文本选择", picture_of(rect(15, 5, 3, 23).united(rect(11, 4, 11, 3)).united(rect(11, 26, 11, 3))), middle,
         middle},
        {"等待", picture_of(ring({centre, centre}, 12, 7)), middle, middle},
        {"应用启动", draw([](QPainter& painter) {
             outlined(painter, tip_arrow(0.8));
             outlined(painter, ring({22.5, 22.5}, 6.5, 3));
         }),
         1, 1},
        {"双向箭头右上左下", picture_of(resize_arrow(-45, 11)), middle, middle},
        {"双向箭头垂直", picture_of(resize_arrow(90, 13)), middle, middle},
        {"双向箭头左上右下", picture_of(resize_arrow(45, 11)), middle, middle},
        {"双向箭头水平", picture_of(resize_arrow(0, 13)), middle, middle},
    };
}

}  // namespace quorvel::resources
