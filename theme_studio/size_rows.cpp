#include "theme_studio/size_rows.h"

#include "app/qt_images.h"
#include "engine/studio/shown_sizes.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace quorvel::theme_studio {

namespace {

QWidget* cell_of(const studio::ShownImage& shown, const CursorFrame& image) {
    auto* cell = new QWidget;
    cell->setObjectName("size_cell");
    auto* column = new QVBoxLayout(cell);
    column->setContentsMargins(2, 2, 2, 2);
    column->setSpacing(2);

    auto* caption = new QLabel(QString::fromStdString(shown.request.label));
    caption->setObjectName("size_caption");
    caption->setTextFormat(Qt::PlainText);
    column->addWidget(caption, 0, Qt::AlignHCenter);

    // Drawn as the system draws it: the picked image brought to the size it
    // is shown at, smoothly shrunk, enlarged pixel by pixel.
    const QImage picture = to_qimage(image.image);
    const QSize drawn = picture.size().scaled(shown.shown_size, shown.shown_size, Qt::KeepAspectRatio);
    auto* pixels = new QLabel;
    pixels->setObjectName("size_picture");
    pixels->setPixmap(QPixmap::fromImage(picture.scaled(
        drawn, Qt::KeepAspectRatio, shown.enlarged ? Qt::FastTransformation : Qt::SmoothTransformation)));
    pixels->setToolTip(QStringLiteral("文件中的 %1 像素图像").arg(shown.image_size));
    column->addWidget(pixels, 0, Qt::AlignHCenter);

    if (shown.enlarged) {
        auto* soft = new QLabel(QStringLiteral("放大 (模糊)"));
        soft->setObjectName("enlarged_label");
        column->addWidget(soft, 0, Qt::AlignHCenter);
    }
    column->addStretch();
    return cell;
}

}  // namespace

const std::vector<CursorFrame>& picked_from(const CursorFile& cursor) {
    if (cursor.type == CursorFileType::animated && !cursor.frame_sizes.empty() && !cursor.frame_sizes.front().empty())
        return cursor.frame_sizes.front();
    return cursor.frames;
}

SizeRows::SizeRows(QWidget* parent) : QWidget(parent) {
    setObjectName("size_rows");
    grid_ = new QGridLayout(this);
    grid_->setSpacing(6);
    grid_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void SizeRows::clear() {
    while (QLayoutItem* item = grid_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
}

void SizeRows::show_cursor(const CursorFile* cursor) {
    clear();
    if (!cursor) return;
    const auto& images = picked_from(*cursor);
    // One row per system and way of asking: Windows' scaling, Windows'
    // pointer sizes, X11's pointer sizes.
    int row = -1, column = 0;
    const auto row_key = [](const studio::SizeRequest& request) {
        return std::pair(request.system, request.scale_percent > 0);
    };
    std::optional<decltype(row_key(studio::SizeRequest{}))> current;
    for (const studio::ShownImage& shown : studio::shown_images(*cursor)) {
        if (shown.image >= images.size()) continue;
        if (current != row_key(shown.request)) {
            current = row_key(shown.request);
            ++row;
            column = 0;
        }
        grid_->addWidget(cell_of(shown, images[shown.image]), row, column++, Qt::AlignLeft | Qt::AlignTop);
    }
}

}  // namespace quorvel::theme_studio
