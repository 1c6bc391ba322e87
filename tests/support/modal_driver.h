#pragma once

// Drives the real modal dialogs a handler opens, with no one at the screen.
// The code under test blocks in exec(); a short timer looks for
// QApplication::activeModalWidget() and hands every modal that comes up, in
// turn, to the next scripted step. A step usually ends its dialog (clicks a
// button, accepts, rejects). A modal that no step expects, or one still open
// after the safety timeout, is closed and fails the test, so a stuck dialog
// costs seconds instead of hanging the run.
//
//     ModalDriver modal;
//     modal.then([](QWidget& dialog) { click_button(dialog, "确定"); });
//     window.convert_image_to_cursor();  // returns once the step has clicked

#include <QPointer>
#include <QString>
#include <QWidget>

#include <chrono>
#include <deque>
#include <functional>
#include <memory>

namespace quorvel::testing {

class ModalDriver {
public:
    using Step = std::function<void(QWidget& modal)>;

    explicit ModalDriver(std::chrono::milliseconds timeout = std::chrono::seconds(3));
    // Fails the test when scripted steps were left without a modal to run on.
    ~ModalDriver();
    ModalDriver(const ModalDriver&) = delete;
    ModalDriver& operator=(const ModalDriver&) = delete;

    // Queues `step` for the next modal to come up (a new one, or one that is
    // active again after a modal above it closed).
    ModalDriver& then(Step step);

    // How many steps have run so far.
    int steps_run() const { return steps_run_; }

private:
    void poll();
    void schedule_poll();
    void give_up(QWidget& modal, const QString& why);

    std::chrono::milliseconds timeout_;
    std::deque<Step> steps_;
    int steps_run_ = 0;
    QPointer<QWidget> current_;
    std::chrono::steady_clock::time_point current_since_;
    std::vector<QPointer<QWidget>> handled_;
    // Owns the pending timer callbacks: they die with the driver.
    std::unique_ptr<QObject> context_;
};

// Clicks the push button of `dialog` whose text is `text`; fails the test when
// there is none.
void click_button(QWidget& dialog, const QString& text);

// Ends a dialog as the window's close button would.
void reject_dialog(QWidget& dialog);

}  // namespace quorvel::testing
