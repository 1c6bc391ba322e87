#include "cursor_tools/image_preview_widget.h"

#include "app/application_paths.h"
#include "app/qt_images.h"
#include "engine/image_io.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr int preview_size = 200;
constexpr int cursor_size = 32;
constexpr int mark_arm = 10;
constexpr int mark_radius = 5;

}  // namespace

ImagePreviewWidget::ImagePreviewWidget(QWidget* parent) : QWidget(parent) {
    setFixedSize(preview_size, preview_size);
    setCursor(Qt::CrossCursor);
}

void ImagePreviewWidget::set_image(const QString& image_path) {
    // Through the engine's reading, as the conversion will read it: a pipe or
    // a file cut short shows no picture instead of hanging or showing noise.
    // Read for the preview's size, so a large photograph is shrunk while it
    // is read rather than held whole, twice over, for 200 pixels.
    const quorvel::ImageResult decoded = quorvel::decode_image(quorvel::path_of(image_path), preview_size,
                                                                  quorvel::window_image_decoders());
    load_error_ = decoded.error;
    pixmap_ = decoded.ok() ? QPixmap::fromImage(quorvel::to_qimage(decoded.image.pixels)) : QPixmap();
    if (pixmap_.isNull()) return;
    // Fitted by the stored size, which the shrunk pixels keep only to a
    // pixel: presses map to the cursor as on the image itself.
    const QSize shown = QSize(decoded.image.size.width(), decoded.image.size.height())
                            .scaled(size(), Qt::KeepAspectRatio)
                            .expandedTo(QSize(1, 1));
    pixmap_ = pixmap_.scaled(shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    update();
}

QPoint ImagePreviewWidget::image_offset() const {
    // The pixmap was scaled to fit, so both differences are 0 or more.
    return {(width() - pixmap_.width()) / 2, (height() - pixmap_.height()) / 2};
}

std::optional<QPoint> ImagePreviewWidget::get_click_pos() const {
    if (!click_point_ || pixmap_.isNull()) return std::nullopt;
    const QPoint relative = *click_point_ - image_offset();
    if (relative.x() < 0 || relative.x() >= pixmap_.width() || relative.y() < 0 || relative.y() >= pixmap_.height())
        return std::nullopt;
    // The scale first, then the product, in double precision and truncated:
    // 49 * (32.0 / 196) lies just below 8 and gives 7, not the 8 that
    // exact 49 * 32 / 196 would give.
    const double x = relative.x() * (static_cast<double>(cursor_size) / pixmap_.width());
    const double y = relative.y() * (static_cast<double>(cursor_size) / pixmap_.height());
    return QPoint(static_cast<int>(x), static_cast<int>(y));
}

void ImagePreviewWidget::mousePressEvent(QMouseEvent* event) {
    if (!pixmap_.isNull()) {
        click_point_ = event->position().toPoint();
        update();
    }
    emit clicked();
}

void ImagePreviewWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), QColor(240, 240, 240));
    if (pixmap_.isNull()) return;
    painter.drawPixmap(image_offset(), pixmap_);
    if (!click_point_) return;

    // The mark stands where the press was, in the grey margin too.
    const QPoint at = *click_point_;
    painter.setPen(QPen(QColor(255, 0, 0), 2));
    painter.drawLine(at.x() - mark_arm, at.y(), at.x() + mark_arm, at.y());
    painter.drawLine(at.x(), at.y() - mark_arm, at.x(), at.y() + mark_arm);
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(at, mark_radius, mark_radius);
}
