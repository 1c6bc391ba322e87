#pragma once

#include <QString>

#include <cstddef>
#include <functional>
#include <memory>

class QProgressDialog;
class QWidget;

namespace quorvel {

// A modal progress dialog for long work: "<what> k / n" with a cancel
// button. It appears only once the work has taken more than a moment. Work
// that runs on the GUI thread one step at a time keeps the window painted and
// the cancel button answering between steps; work that cannot be cut into
// short steps runs on a thread of its own (run_in_background).
class StepProgress {
public:
    StepProgress(QWidget* parent, const QString& what);
    ~StepProgress();
    StepProgress(const StepProgress&) = delete;
    StepProgress& operator=(const StepProgress&) = delete;

    // After step `done` of `total` (0 when the total is unknown); false once
    // the user has cancelled.
    bool advance(std::size_t done, std::size_t total);

    // Counts the steps of the work's next stage, under the same dialog.
    void next_stage(const QString& what);

    // What work on another thread reports after step `done` of `total`; it
    // answers false once the user has cancelled. Safe to call from any thread.
    using Report = std::function<bool(std::size_t done, std::size_t total)>;

    // Runs `work` on a thread of its own while this dialog counts the steps
    // it reports and the window stays painted; user input waits until the
    // dialog shows, and then only its cancel button takes any. Returns once
    // `work` has returned, also after a cancel; what it threw is thrown again
    // here. `work` must not touch widgets.
    void run_in_background(const std::function<void(const Report&)>& work);

private:
    QString what_;
    std::unique_ptr<QProgressDialog> dialog_;
};

}  // namespace quorvel
