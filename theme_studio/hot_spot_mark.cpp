#include "theme_studio/hot_spot_mark.h"

#include <QPainter>

#include <algorithm>

namespace quorvel::theme_studio {

namespace {

const CursorFrame& largest(const std::vector<CursorFrame>& images) {
    return *std::max_element(images.begin(), images.end(), [](const CursorFrame& a, const CursorFrame& b) {
        return a.image.width() * a.image.height() < b.image.width() * b.image.height();
    });
}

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

const CursorFrame& shown_frame(const CursorFile& cursor) {
    if (cursor.type == CursorFileType::animated && !cursor.frame_sizes.empty() && !cursor.frame_sizes.front().empty())
        return largest(cursor.frame_sizes.front());
    if (cursor.type == CursorFileType::animated) return cursor.frames.front();
    return largest(cursor.frames);
}

void mark_hot_spot(QWidget& preview, const CursorFile& cursor, int side) {
    if (cursor.frames.empty()) return;
    const CursorFrame& frame = shown_frame(cursor);
    const double width = std::max(frame.image.width(), 1), height = std::max(frame.image.height(), 1);
    const double scale = std::min({1.0, side / width, side / height});
    const QPointF corner((side - width * scale) / 2, (side - height * scale) / 2);
    // The middle of the hot spot's pixel.
    auto* mark = new Mark(preview, corner + QPointF(frame.hot_x + 0.5, frame.hot_y + 0.5) * scale);
    mark->show();
}

void draw_hot_spot_cross(QPainter& painter, QPointF at, double arm) {
    painter.setPen(QPen(QColor(255, 0, 0), 1.5));
    painter.drawLine(at - QPointF(arm, 0), at + QPointF(arm, 0));
    painter.drawLine(at - QPointF(0, arm), at + QPointF(0, arm));
}

}  // namespace quorvel::theme_studio
