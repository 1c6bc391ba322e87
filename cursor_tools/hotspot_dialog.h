#pragma once

#include <QDialog>
#include <QPoint>

class ImagePreviewWidget;
class QLabel;
class QSpinBox;

// "设置光标热点": the image preview to click and two spin boxes to type the
// hot spot into, for one run of the image-to-cursor operation.
class HotspotDialog : public QDialog {
    Q_OBJECT

public:
    HotspotDialog(const QString& image_path, QWidget* parent);

    // The hot spot to write: the clicked cursor pixel when the last press hit
    // the image, whatever the spin boxes say since; otherwise the spin boxes.
    QPoint hot_spot() const;

    ImagePreviewWidget* preview_widget = nullptr;
    QLabel* info_label = nullptr;
    QLabel* coord_label = nullptr;
    QSpinBox* hot_x_spin = nullptr;
    QSpinBox* hot_y_spin = nullptr;

public slots:
    void update_coord_label();
};
