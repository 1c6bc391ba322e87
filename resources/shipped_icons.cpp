#include "resources/shipped_icons.h"

#include "resources/shapes.h"

#include <QConicalGradient>
#include <QLinearGradient>
#include <QPainter>
#include <QTransform>

namespace quorvel::resources {

namespace {

// Every icon is designed on this square and scaled to the size asked for.
constexpr double design_side = 256;

QImage canvas(int size) {
    QImage picture(size, size, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    return picture;
}

void begin(QPainter& painter, QImage& picture) {
    painter.begin(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(picture.width() / design_side, picture.height() / design_side);
}

QConicalGradient ring_gradient(double angle, const QColor& edge, const QColor& middle) {
    QConicalGradient gradient(128, 128, angle);
    gradient.setColorAt(0, edge);
    gradient.setColorAt(0.5, middle);
    gradient.setColorAt(1, edge);
    return gradient;
}

}  // namespace

QImage draw_application_icon(int size) {
    QImage picture = canvas(size);
    QPainter painter;
    begin(painter, picture);

    QLinearGradient background(0, 0, design_side, design_side);
    background.setColorAt(0, QColor(10, 17, 40));
    background.setColorAt(1, QColor(0, 31, 84));
    painter.setPen(Qt::NoPen);
    painter.setBrush(background);
    painter.drawRoundedRect(QRectF(8, 8, 240, 240), 48, 48);

    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QBrush(ring_gradient(30, QColor(0, 212, 255), QColor(0, 100, 200))), 14));
    painter.drawEllipse(QPointF(128, 128), 92, 92);
    painter.setPen(QPen(QBrush(ring_gradient(-30, QColor(0, 150, 200), QColor(0, 255, 255))), 7));
    painter.drawEllipse(QPointF(128, 128), 72, 72);

    // The pointer's middle sits on the rings' centre.
    const QPainterPath pointer = QTransform().translate(100, 72).scale(4, 4).map(arrow_path());
    painter.strokePath(pointer, QPen(Qt::white, 10, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.fillPath(pointer, QColor(0, 212, 255));
    painter.end();
    return picture;
}

const std::vector<FolderColour>& folder_colours() {
    static const std::vector<FolderColour> colours{
        {"文件夹-蓝色.ico", QColor(0, 128, 255)},  {"文件夹-绿色.ico", QColor(46, 184, 92)},
        {"文件夹-橙色.ico", QColor(245, 150, 30)}, {"文件夹-红色.ico", QColor(225, 65, 60)},
        {"文件夹-紫色.ico", QColor(150, 90, 210)},
    };
    return colours;
}

QImage draw_folder_icon(const QColor& colour, int size) {
    QImage picture = canvas(size);
    QPainter painter;
    begin(painter, picture);
    painter.setPen(Qt::NoPen);

    // The back with its tab, then the front panel a little lower.
    painter.setBrush(colour.darker(135));
    painter.drawRoundedRect(QRectF(16, 36, 96, 40), 12, 12);
    painter.drawRoundedRect(QRectF(16, 56, 224, 164), 16, 16);

    QLinearGradient front(0, 88, 0, 220);
    front.setColorAt(0, colour.lighter(120));
    front.setColorAt(1, colour);
    painter.setBrush(front);
    painter.drawRoundedRect(QRectF(16, 88, 224, 132), 16, 16);
    painter.end();
    return picture;
}

}  // namespace quorvel::resources
