#include "cursor_tools/multi_size_box.h"

#include "app/styles.h"

#include <QColor>
#include <QPalette>
#include <QSettings>

namespace quorvel::cursor_tools {

MultiSizeBox::MultiSizeBox(const QString& settings_key, QWidget* parent)
    : QCheckBox(QStringLiteral("多尺寸 (高分屏)"), parent) {
    setObjectName("multi_size_box");
    setStyleSheet(quorvel::styles::option_style);
    // Light text on the dark dialogs, while the box keeps the style's own dark
    // tick on its light field, plainly seen whether ticked or not.
    QPalette light_text = palette();
    light_text.setColor(QPalette::WindowText, QColor(0xff, 0xff, 0xff));
    setPalette(light_text);
    setToolTip(QStringLiteral("光标包含 32、48、64、96、128 和 256 像素的图像，高分屏和大指针下依然清晰"));
    setChecked(QSettings().value(settings_key, false).toBool());
    connect(this, &QCheckBox::toggled, this, [settings_key](bool on) { QSettings().setValue(settings_key, on); });
}

}  // namespace quorvel::cursor_tools
