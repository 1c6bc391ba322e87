/*
 * Sets the status label's text at each step and resets it on destruction, so the label must
 * outlive the object.
 */
#include "app/status_activity.h"

#include "app/tool_host.h"

#include <QCoreApplication>
#include <QLabel>

namespace quorvel {

StatusActivity::StatusActivity(ToolHost& window) : status_label_(window.status_label) {}

StatusActivity::StatusActivity(ToolHost& window, const QString& text) : StatusActivity(window) { show(text); }

StatusActivity::~StatusActivity() { status_label_->setText(QStringLiteral("就绪")); }

void StatusActivity::show(const QString& text) {
    status_label_->setText(text);
    // Runs other pending events too, clicks included.
    QCoreApplication::processEvents();
}

}  // namespace quorvel
