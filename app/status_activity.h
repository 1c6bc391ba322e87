#pragma once

#include <QString>

class QLabel;
class ToolHost;

namespace quorvel {

// Shows an operation's activity on the window's status line and lets it paint
// before the long step; the line reads "就绪" again when this ends, on every
// way out of the operation, after its result box.
class StatusActivity {
public:
    StatusActivity(ToolHost& window, const QString& text);
    // An activity whose first step comes later, after the user's choices; the
    // line reads "就绪" at its end even when the user stopped before it.
    explicit StatusActivity(ToolHost& window);
    ~StatusActivity();
    StatusActivity(const StatusActivity&) = delete;
    StatusActivity& operator=(const StatusActivity&) = delete;

    // The operation's next step, shown and painted before it runs.
    void show(const QString& text);

private:
    QLabel* status_label_;
};

}  // namespace quorvel
