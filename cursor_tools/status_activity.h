#pragma once

#include <QString>

class QLabel;
class QuorvelGUI;

namespace quorvel::cursor_tools {

// Shows an operation's activity on the window's status line and lets it paint
// before the long step; the line reads "就绪" again when this ends, on every
// way out of the operation, after its result box.
class StatusActivity {
public:
    StatusActivity(QuorvelGUI& window, const QString& text);
    ~StatusActivity();
    StatusActivity(const StatusActivity&) = delete;
    StatusActivity& operator=(const StatusActivity&) = delete;

private:
    QLabel* status_label_;
};

}  // namespace quorvel::cursor_tools
