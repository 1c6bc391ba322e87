#include "tests/support/modal_driver.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>

namespace quorvel::testing {

namespace {

constexpr std::chrono::milliseconds poll_interval{10};

QString describe(const QWidget& modal) {
    return QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(modal.metaObject()->className()), modal.windowTitle());
}

}  // namespace

ModalDriver::ModalDriver(std::chrono::milliseconds timeout)
    : timeout_(timeout), context_(std::make_unique<QObject>()) {
    schedule_poll();
}

ModalDriver::~ModalDriver() {
    if (!steps_.empty()) ADD_FAILURE() << steps_.size() << " scripted modal step(s) found no dialog to run on";
}

ModalDriver& ModalDriver::then(Step step) {
    steps_.push_back(std::move(step));
    return *this;
}

// Each poll is a fresh single-shot timer, scheduled before a step runs: Qt
// does not re-enter a timer whose slot is still running, and a step that
// opens a nested modal is still running while that modal waits.
void ModalDriver::schedule_poll() { QTimer::singleShot(poll_interval, context_.get(), [this] { poll(); }); }

void ModalDriver::poll() {
    schedule_poll();
    QWidget* modal = QApplication::activeModalWidget();
    const bool arrived = modal != current_;
    if (arrived) {
        current_ = modal;
        current_since_ = std::chrono::steady_clock::now();
    }
    if (!modal) return;

    if (arrived && !steps_.empty()) {
        Step step = std::move(steps_.front());
        steps_.pop_front();
        handled_.emplace_back(modal);
        ++steps_run_;
        step(*modal);
        return;
    }
    const bool known = std::any_of(handled_.begin(), handled_.end(), [modal](const auto& seen) { return seen == modal; });
    if (!known) {
        give_up(*modal, QStringLiteral("no scripted step expected the modal %1").arg(describe(*modal)));
    } else if (std::chrono::steady_clock::now() - current_since_ > timeout_) {
        give_up(*modal, QStringLiteral("the modal %1 was still open after %2 ms")
                            .arg(describe(*modal))
                            .arg(static_cast<long long>(timeout_.count())));
    }
}

void ModalDriver::give_up(QWidget& modal, const QString& why) {
    ADD_FAILURE() << why.toStdString();
    reject_dialog(modal);
}

void click_button(QWidget& dialog, const QString& text) {
    for (auto* button : dialog.findChildren<QPushButton*>()) {
        if (button->text() == text) {
            QTest::mouseClick(button, Qt::LeftButton);
            return;
        }
    }
    ADD_FAILURE() << "no button \"" << text.toStdString() << "\" in " << describe(dialog).toStdString();
    reject_dialog(dialog);
}

void reject_dialog(QWidget& dialog) {
    if (auto* as_dialog = qobject_cast<QDialog*>(&dialog)) {
        as_dialog->reject();
    } else {
        dialog.close();
    }
}

}  // namespace quorvel::testing
