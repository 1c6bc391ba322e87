#pragma once

#include <QCheckBox>
#include <QString>

#include "engine/image_to_cursor.h"

namespace quorvel::cursor_tools {

// "多尺寸 (高分屏)": whether a conversion writes every cursor size or the
// classic 32 x 32 one. Off until the user turns it on; each operation
// remembers its own last choice across runs, under `settings_key`, from the
// moment the box is clicked.
class MultiSizeBox : public QCheckBox {
    Q_OBJECT

public:
    MultiSizeBox(const QString& settings_key, QWidget* parent = nullptr);

    CursorSizes sizes() const { return isChecked() ? CursorSizes::multi : CursorSizes::single; }
};

}  // namespace quorvel::cursor_tools
