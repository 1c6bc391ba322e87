#pragma once

#include "formats/cursor_reader.h"

#include <QImage>
#include <QPoint>
#include <QWidget>

#include <optional>

namespace quorvel::theme_studio {

// The hot spot editor: a role's cursor at its largest size, zoomed so each
// pixel is a block, with the hot spot marked. A click on a pixel asks for
// the hot spot to move there (in the largest image's pixels).
class HotSpotView : public QWidget {
    Q_OBJECT

public:
    explicit HotSpotView(QWidget* parent = nullptr);

    // Shows the largest image of `cursor`, or nothing.
    void show_cursor(const CursorFile* cursor);
    QSize image_size() const { return image_.size(); }
    QPoint hot_spot() const { return hot_spot_; }
    // The point on the widget that shows pixel `pixel`'s middle.
    QPoint place_of(QPoint pixel) const;

    QSize sizeHint() const override { return {view_side, view_side}; }

    static constexpr int view_side = 256;

signals:
    void hot_spot_chosen(QPoint pixel);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    // The square the image is drawn into, its pixels whole blocks.
    QRect drawn_rect() const;
    std::optional<QPoint> pixel_at(QPoint point) const;

    QImage image_;
    QPoint hot_spot_;
};

}  // namespace quorvel::theme_studio
