#pragma once

#include "engine/image_to_cursor.h"

#include <QDialog>
#include <QPoint>

class ImagePreviewWidget;
class QLabel;
class QSpinBox;

namespace quorvel::cursor_tools {
class MultiSizeBox;
}

// "设置光标热点": the image preview to click, two spin boxes to type the
// hot spot into and the choice of sizes, for one run of the image-to-cursor
// operation.
class HotspotDialog : public QDialog {
    Q_OBJECT

public:
    HotspotDialog(const QString& image_path, QWidget* parent);

    // The hot spot to write: the clicked cursor pixel when the last press hit
    // the image, whatever the spin boxes say since; otherwise the spin boxes.
    QPoint hot_spot() const;
    quorvel::CursorSizes sizes() const;

    ImagePreviewWidget* preview_widget = nullptr;
    QLabel* info_label = nullptr;
    QLabel* coord_label = nullptr;
    QSpinBox* hot_x_spin = nullptr;
    QSpinBox* hot_y_spin = nullptr;
    quorvel::cursor_tools::MultiSizeBox* multi_size_box = nullptr;

public slots:
    void update_coord_label();
};
