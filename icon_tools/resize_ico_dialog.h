#pragma once

#include <QDialog>

class QSpinBox;

// Shows an icon's current size and asks for the new width and height.
class ResizeIcoDialog : public QDialog {
    Q_OBJECT

public:
    ResizeIcoDialog(QWidget* parent, int width, int height);

    int new_width() const;
    int new_height() const;

    QSpinBox* width_spin = nullptr;
    QSpinBox* height_spin = nullptr;
};
