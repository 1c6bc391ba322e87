/*
 * Shows one cursor image enlarged and turns clicks on it into pixel positions. show_cursor picks
 * the image and its hot spot, drawn_rect derives the zoomed rectangle from them, and place_of and
 * pixel_at map through that rectangle in opposite directions, so painting and clicking agree.
 * While image_ is null nothing is drawn, clicks are ignored and hot_spot_ has no meaning.
 */
#include "theme_studio/hot_spot_view.h"

#include "app/qt_images.h"
#include "theme_studio/hot_spot_mark.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace quorvel::theme_studio {

namespace {

// The image the hot spot is set in: the largest of the first frame.
const CursorFrame& shown_frame(const CursorFile& cursor) {
    // An animation keeps the sizes of its first frame in frame_sizes; where that is empty, and for
    // other cursors, `frames` is searched instead.
    const auto& images = cursor.type == CursorFileType::animated && !cursor.frame_sizes.empty() &&
                                 !cursor.frame_sizes.front().empty()
                             ? cursor.frame_sizes.front()
                             : cursor.frames;
    // Needs at least one image, which show_cursor ensures by checking `frames` first. Of equally
    // large images the first wins.
    return *std::max_element(images.begin(), images.end(), [](const CursorFrame& a, const CursorFrame& b) {
        return a.image.width() * a.image.height() < b.image.width() * b.image.height();
    });
}

}  // namespace

HotSpotView::HotSpotView(QWidget* parent) : QWidget(parent) {
    setObjectName("hot_spot_view");
    setFixedSize(view_side, view_side);
    setCursor(Qt::CrossCursor);
}

void HotSpotView::show_cursor(const CursorFile* cursor) {
    image_ = QImage();
    if (cursor && !cursor->frames.empty()) {
        const CursorFrame& frame = shown_frame(*cursor);
        image_ = to_qimage(frame.image);
        hot_spot_ = {frame.hot_x, frame.hot_y};
    }
    update();
}

QRect HotSpotView::drawn_rect() const {
    if (image_.isNull()) return {};
    // Whole blocks per pixel where the image is small; a 256 one is shown 1:1.
    const int zoom = std::max(1, view_side / std::max(image_.width(), image_.height()));
    // A 48x48 image gets zoom 256 / 48 = 5, so it is drawn 240 wide with a margin of 8 on each
    // side.
    const QSize drawn = image_.size() * zoom;
    return {QPoint((view_side - drawn.width()) / 2, (view_side - drawn.height()) / 2), drawn};
}

QPoint HotSpotView::place_of(QPoint pixel) const {
    const QRect drawn = drawn_rect();
    if (drawn.isEmpty()) return {};
    const double zoom = static_cast<double>(drawn.width()) / image_.width();
    // In that example pixel 10 has its middle at 8 + 52 = 60, the half pixel being 0.5 * 5.
    return drawn.topLeft() + QPoint(static_cast<int>((pixel.x() + 0.5) * zoom), static_cast<int>((pixel.y() + 0.5) * zoom));
}

std::optional<QPoint> HotSpotView::pixel_at(QPoint point) const {
    const QRect drawn = drawn_rect();
    // Without an image the rectangle is empty and contains no point, so the division below is
    // never reached.
    if (!drawn.contains(point)) return std::nullopt;
    const double zoom = static_cast<double>(drawn.width()) / image_.width();
    // The way back: point 60 gives 52 / 5, which is pixel 10 again.
    return QPoint(std::min(static_cast<int>((point.x() - drawn.left()) / zoom), image_.width() - 1),
                  std::min(static_cast<int>((point.y() - drawn.top()) / zoom), image_.height() - 1));
}

void HotSpotView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(60, 60, 70));
    if (image_.isNull()) return;
    const QRect drawn = drawn_rect();
    // A checkerboard under the picture shows where it is transparent.
    painter.fillRect(drawn, QBrush(QColor(200, 200, 200), Qt::Dense4Pattern));
    painter.drawImage(drawn, image_);
    draw_hot_spot_cross(painter, place_of(hot_spot_), 8);
}

// Only reports the pixel; the cross stays where it is until show_cursor brings the new hot spot.
void HotSpotView::mousePressEvent(QMouseEvent* event) {
    if (const auto pixel = pixel_at(event->position().toPoint())) emit hot_spot_chosen(*pixel);
}

}  // namespace quorvel::theme_studio
