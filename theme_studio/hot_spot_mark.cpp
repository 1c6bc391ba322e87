#include "theme_studio/hot_spot_mark.h"

#include <QPainter>

#include <algorithm>

namespace quorvel::theme_studio {

namespace {

class Mark : public QWidget {
public:
    Mark(QWidget& preview, QPointF at) : QWidget(&preview), at_(at) {
        setObjectName("hot_spot_mark");
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(preview.rect());
    }
    QPointF at() const { return at_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        draw_hot_spot_cross(painter, at_, 4);
    }

private:
    QPointF at_;
};

}  // namespace

void mark_hot_spot(QWidget& preview, QSize stored, QPoint hot_spot, int side) {
    const double width = std::max(stored.width(), 1), height = std::max(stored.height(), 1);
    const double scale = std::min({1.0, side / width, side / height});
    const QPointF corner((side - width * scale) / 2, (side - height * scale) / 2);
    // The middle of the hot spot's pixel.
    auto* mark = new Mark(preview, corner + QPointF(hot_spot.x() + 0.5, hot_spot.y() + 0.5) * scale);
    mark->show();
}

void draw_hot_spot_cross(QPainter& painter, QPointF at, double arm) {
    painter.setPen(QPen(QColor(255, 0, 0), 1.5));
    painter.drawLine(at - QPointF(arm, 0), at + QPointF(arm, 0));
    painter.drawLine(at - QPointF(0, arm), at + QPointF(0, arm));
}

}  // namespace quorvel::theme_studio
