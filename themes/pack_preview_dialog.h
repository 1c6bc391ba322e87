#pragma once

#include "engine/packs/pack_preview.h"

#include <QDialog>

class QPushButton;

namespace quorvel {

// The pixels each role's cursor is drawn in.
inline constexpr int PACK_PREVIEW_SIDE = 48;

// What importing a cursor pack would make of it, shown before anything is
// written: each role with its cursor (animations playing), the roles that
// stay empty, and every file that cannot be used with the reason. "导入" is
// the default button, so Enter imports. It opens centred on its parent and
// inside the screen.
class PackPreviewDialog : public QDialog {
    Q_OBJECT

public:
    PackPreviewDialog(QWidget* parent, const packs::PackPreview& preview);

    QPushButton* import_button() const { return import_button_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QPushButton* import_button_ = nullptr;
    bool fitted_to_screen_ = false;
};

}  // namespace quorvel
