#include "cursor_tools/status_activity.h"

#include "app/main_window.h"

#include <QCoreApplication>
#include <QLabel>

namespace quorvel::cursor_tools {

StatusActivity::StatusActivity(QuorvelGUI& window, const QString& text) : status_label_(window.status_label) {
    status_label_->setText(text);
    QCoreApplication::processEvents();
}

StatusActivity::~StatusActivity() { status_label_->setText(QStringLiteral("就绪")); }

}  // namespace quorvel::cursor_tools
