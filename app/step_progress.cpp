#include "app/step_progress.h"

#include <QCoreApplication>
#include <QProgressDialog>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <limits>

namespace quorvel {

namespace {

// Below this, work is over before a dialog would be worth its flicker.
constexpr int SHOW_AFTER_MS = 500;

// How often the window looks at work on another thread: often enough that
// painting and the cancel button feel immediate.
constexpr std::chrono::milliseconds POLL_INTERVAL{20};

int clamped(std::size_t value) { return static_cast<int>(std::min<std::size_t>(value, std::numeric_limits<int>::max())); }

}  // namespace

StepProgress::StepProgress(QWidget* parent, const QString& what)
    : what_(what), dialog_(std::make_unique<QProgressDialog>(what, QStringLiteral("取消"), 0, 0, parent)) {
    dialog_->setObjectName("step_progress");
    dialog_->setWindowTitle(QStringLiteral("请稍候"));
    dialog_->setWindowModality(Qt::WindowModal);
    dialog_->setMinimumDuration(SHOW_AFTER_MS);
    dialog_->setAutoClose(false);
    dialog_->setAutoReset(false);
    // Counts from here, so the first step already tells how long the rest takes.
    dialog_->setValue(0);
}

StepProgress::~StepProgress() = default;

bool StepProgress::advance(std::size_t done, std::size_t total) {
    // An unknown total shows the bar one step short of full.
    dialog_->setMaximum(clamped(total > 0 ? total : done + 1));
    dialog_->setLabelText(total > 0 ? QStringLiteral("%1 %2 / %3").arg(what_).arg(done).arg(total)
                                    : QStringLiteral("%1 %2").arg(what_).arg(done));
    // A modal dialog's setValue processes the pending events, the cancel
    // button's click among them.
    dialog_->setValue(clamped(done));
    return !dialog_->wasCanceled();
}

void StepProgress::next_stage(const QString& what) { what_ = what; }

void StepProgress::run_in_background(const std::function<void(const Report&)>& work) {
    std::atomic<std::size_t> done{0}, total{0};
    std::atomic<bool> cancelled{false};
    const Report report = [&](std::size_t step, std::size_t steps) {
        done = step;
        total = steps;
        return !cancelled;
    };
    // Declared after what it uses: should anything here throw, the future's
    // destructor waits for the work before those go.
    std::future<void> finished = std::async(std::launch::async, [&] { work(report); });
    while (finished.wait_for(POLL_INTERVAL) != std::future_status::ready) {
        if (!advance(done, total)) cancelled = true;
        // Until the modal dialog shows, a click would reach the window
        // behind it, whose buttons must wait for this work.
        QCoreApplication::processEvents(dialog_->isVisible() ? QEventLoop::AllEvents
                                                             : QEventLoop::ExcludeUserInputEvents);
    }
    finished.get();
}

}  // namespace quorvel
