#pragma once

// Pieces the cursor tools' dialogs share: their column and their button row.

class QDialog;
class QPushButton;
class QVBoxLayout;

namespace quorvel::cursor_tools {

// The dialog's one vertical layout, with 20-pixel margins all round.
QVBoxLayout* dialog_column(QDialog& dialog, int spacing);

struct OkCancelButtons {
    QPushButton* ok;
    QPushButton* cancel;
};

// A row at the bottom of `column`: a stretch, "确定", then a grey "取消".
OkCancelButtons add_ok_cancel_row(QVBoxLayout& column);

}  // namespace quorvel::cursor_tools
