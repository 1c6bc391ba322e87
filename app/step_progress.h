#pragma once

#include <QString>

#include <cstddef>
#include <memory>

class QProgressDialog;
class QWidget;

namespace quorvel {

// A modal progress dialog for long work that runs on the GUI thread one step
// at a time: "<what> k / n" with a cancel button. It appears only once the
// work has taken more than a moment, and keeps the window painted and the
// cancel button answering between steps.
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

private:
    QString what_;
    std::unique_ptr<QProgressDialog> dialog_;
};

}  // namespace quorvel
