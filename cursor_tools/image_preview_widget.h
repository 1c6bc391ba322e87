#pragma once

#include <QPixmap>
#include <QPoint>
#include <QWidget>

#include <optional>
#include <string>

// The hot-spot picker's preview: shows an image scaled to fit 200 x 200,
// marks the last press with a red cross and maps it to 32 x 32 cursor pixels.
class ImagePreviewWidget : public QWidget {
    Q_OBJECT

public:
    explicit ImagePreviewWidget(QWidget* parent = nullptr);

    // Loads the image by its content; one that does not load leaves the
    // preview grey and deaf to presses.
    void set_image(const QString& image_path);

    // The last press as a cursor pixel (each coordinate 0..31), or nothing
    // when there is no image, no press, or the press missed the image.
    std::optional<QPoint> get_click_pos() const;

    const QPixmap& pixmap() const { return pixmap_; }
    // Why the last image given did not load; empty when it did.
    const std::string& load_error() const { return load_error_; }
    std::optional<QPoint> click_point() const { return click_point_; }

signals:
    // After every press, whether it was recorded or not.
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // Top-left corner of the image: centred, rounded down.
    QPoint image_offset() const;

    QPixmap pixmap_;
    std::string load_error_;
    std::optional<QPoint> click_point_;
};
