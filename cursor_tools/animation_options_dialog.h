#pragma once

#include "engine/image_to_cursor.h"

#include <QDialog>

class QLabel;

namespace quorvel::cursor_tools {

class MultiSizeBox;

// The last step before a GIF becomes an animated cursor: the two files and
// the choice of sizes, seen before the work starts; "确定" starts it.
class AnimationOptionsDialog : public QDialog {
    Q_OBJECT

public:
    AnimationOptionsDialog(const QString& gif_name, const QString& output_name, QWidget* parent);

    CursorSizes sizes() const;

    QLabel* files_label = nullptr;
    MultiSizeBox* multi_size_box = nullptr;
};

}  // namespace quorvel::cursor_tools
