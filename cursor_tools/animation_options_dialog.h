#pragma once

#include "engine/image_to_cursor.h"

#include <QDialog>

class QCheckBox;
class QLabel;

namespace quorvel::cursor_tools {

class MultiSizeBox;

// The last step before a GIF becomes an animated cursor: the two files and
// the choices of sizes and of frame delays, seen before the work starts; "确定" starts it.
class AnimationOptionsDialog : public QDialog {
    Q_OBJECT

public:
    AnimationOptionsDialog(const QString& gif_name, const QString& output_name, QWidget* parent);

    CursorSizes sizes() const;
    // Whether each frame keeps the GIF's own delay rather than 100 ms.
    bool own_delays() const;

    QLabel* files_label = nullptr;
    MultiSizeBox* multi_size_box = nullptr;
    QCheckBox* own_delays_box = nullptr;
};

}  // namespace quorvel::cursor_tools
