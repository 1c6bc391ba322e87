/*
 * Turns a cursor into rows of captioned pictures, one cell for each size a system would show it
 * at. The layout is worked out once, when a cursor is set: images are picked, scaled and stored
 * with their boxes in cells_. Painting and tooltips then only read those boxes, so they decode and
 * measure no images again.
 */
#include "theme_studio/size_rows.h"

#include "app/qt_images.h"
#include "engine/studio/shown_sizes.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>
#include <optional>

namespace quorvel::theme_studio {

namespace {

constexpr int spacing = 12;
constexpr int margin = 2;

const QColor caption_colour(0x00, 0xd4, 0xff);
const QColor enlarged_colour(0xff, 0xb0, 0x40);

QString enlarged_text() { return QStringLiteral("放大 (模糊)"); }

// Drawn as the system draws it: the picked image brought to the size it is
// shown at, smoothly shrunk, enlarged pixel by pixel.
QPixmap shown_picture(const studio::ShownImage& shown, const CursorFrame& image) {
    const QImage picture = to_qimage(image.image);
    // The longer side becomes shown_size and the shape is kept: a 64x32 image shown at 48 is drawn
    // 48x24.
    const QSize drawn = picture.size().scaled(shown.shown_size, shown.shown_size, Qt::KeepAspectRatio);
    return QPixmap::fromImage(
        picture.scaled(drawn, Qt::KeepAspectRatio, shown.enlarged ? Qt::FastTransformation : Qt::SmoothTransformation));
}

}  // namespace

// Returns a reference into `cursor`, which must outlive its use. An animation without sizes for
// its first frame falls back to `frames`.
const std::vector<CursorFrame>& picked_from(const CursorFile& cursor) {
    if (cursor.type == CursorFileType::animated && !cursor.frame_sizes.empty() && !cursor.frame_sizes.front().empty())
        return cursor.frame_sizes.front();
    return cursor.frames;
}

SizeRows::SizeRows(QWidget* parent) : QWidget(parent) { setObjectName("size_rows"); }

void SizeRows::show_cursor(const CursorFile* cursor) {
    cells_.clear();
    if (cursor) {
        const auto& images = picked_from(*cursor);
        const QFontMetrics metrics = fontMetrics();
        const int line = metrics.height();
        // One row per system and way of asking: Windows' scaling, Windows'
        // pointer sizes, X11's pointer sizes; each row as tall as its tallest cell.
        const auto row_key = [](const studio::SizeRequest& request) { return std::pair(request.system, request.scale_percent > 0); };
        // Empty until the first cell is placed, so no row is closed before one has begun. A row
        // ends whenever the key changes, so requests sharing a key must arrive next to each other
        // to share a row.
        std::optional<decltype(row_key(studio::SizeRequest{}))> current;
        std::size_t row_start = 0;
        int x = 0, y = 0;
        const auto end_row = [&] {
            int height = 0;
            for (std::size_t i = row_start; i < cells_.size(); ++i) height = std::max(height, cells_[i].box.height());
            for (std::size_t i = row_start; i < cells_.size(); ++i) cells_[i].box.setHeight(height);
            y += height + spacing;
            row_start = cells_.size();
        };
        for (const studio::ShownImage& shown : studio::shown_images(*cursor)) {
            // An index past the list is skipped before the row check, so it can't open an empty
            // row.
            if (shown.image >= images.size()) continue;
            if (current != row_key(shown.request)) {
                if (current) end_row();
                current = row_key(shown.request);
                x = 0;
            }
            Cell cell{QString::fromStdString(shown.request.label), shown_picture(shown, images[shown.image]), shown.enlarged,
                      shown.image_size, {}};
            // The widest of caption, picture and note decides: a 70 pixel caption over a 48 pixel
            // picture gives 74, and the next cell starts 86 further right.
            const int width = std::max({metrics.horizontalAdvance(cell.caption), cell.picture.width(),
                                        cell.enlarged ? metrics.horizontalAdvance(enlarged_text()) : 0}) + 2 * margin;
            // With a line of 15 and a picture of 32 this is 53, or 70 with the note below.
            // paintEvent steps down by the same amounts, so change both together.
            const int height = margin + line + margin + cell.picture.height() + (cell.enlarged ? margin + line : 0) + margin;
            cell.box = QRect(x, y, width, height);
            x += width + spacing;
            cells_.push_back(std::move(cell));
        }
        if (current) end_row();
    }
    QRect all;
    for (const Cell& cell : cells_) all |= cell.box;
    // QRect::right() is left + width - 1, hence the added 1. The minimum size is what makes the
    // surrounding scroll area scroll.
    setMinimumSize(all.isNull() ? QSize() : QSize(all.right() + 1, all.bottom() + 1));
    update();
}

void SizeRows::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const int line = fontMetrics().height();
    for (const Cell& cell : cells_) {
        if (!cell.box.intersects(event->rect())) continue;
        const QRect inside = cell.box.adjusted(margin, margin, -margin, -margin);
        // Outside text: the request's name, drawn as it is.
        painter.setPen(caption_colour);
        painter.drawText(QRect(inside.left(), inside.top(), inside.width(), line), Qt::AlignHCenter | Qt::AlignTop, cell.caption);
        const int picture_top = inside.top() + line + margin;
        painter.drawPixmap(inside.left() + (inside.width() - cell.picture.width()) / 2, picture_top, cell.picture);
        if (cell.enlarged) {
            painter.setPen(enlarged_colour);
            painter.drawText(QRect(inside.left(), picture_top + cell.picture.height() + margin, inside.width(), line),
                             Qt::AlignHCenter | Qt::AlignTop, enlarged_text());
        }
    }
}

bool SizeRows::event(QEvent* event) {
    if (event->type() != QEvent::ToolTip) return QWidget::event(event);
    auto* help = static_cast<QHelpEvent*>(event);
    const auto cell = std::ranges::find_if(cells_, [&](const Cell& c) { return c.box.contains(help->pos()); });
    // Between cells, an old tip is hidden and the event ignored.
    if (cell == cells_.end()) {
        QToolTip::hideText();
        event->ignore();
    } else {
        // Names the size of the source image, which can differ from the size drawn. Passing the
        // box makes the tip vanish once the mouse leaves the cell.
        QToolTip::showText(help->globalPos(), QStringLiteral("文件中的 %1 像素图像").arg(cell->image_size), this, cell->box);
    }
    return true;
}

}  // namespace quorvel::theme_studio
