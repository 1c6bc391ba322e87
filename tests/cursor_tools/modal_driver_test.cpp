#include "tests/support/modal_driver.h"

#include <QDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

using namespace std::chrono_literals;
using quorvel::testing::click_button;
using quorvel::testing::ModalDriver;
using quorvel::testing::reject_dialog;

namespace {

// A dialog with an OK button that, when `nested` is set, first asks a question.
struct AskingDialog : QDialog {
    explicit AskingDialog(bool nested) {
        setWindowTitle("outer");
        auto* ok = new QPushButton("OK", this);
        (new QVBoxLayout(this))->addWidget(ok);
        connect(ok, &QPushButton::clicked, this, [this, nested] {
            if (nested) answer = QMessageBox::question(this, "inner", "go on?");
            accept();
        });
    }
    QMessageBox::StandardButton answer = QMessageBox::NoButton;
};

}  // namespace

TEST(ModalDriver, RunsOneStepPerModalInOrderAlsoOnAModalOpenedByAStep) {
    ModalDriver modal;
    QStringList seen;
    modal.then([&](QWidget& dialog) {
             seen << dialog.windowTitle();
             click_button(dialog, "OK");
         })
        .then([&](QWidget& box) {
            seen << box.windowTitle();
            click_button(box, qobject_cast<QMessageBox*>(&box)->button(QMessageBox::Yes)->text());
        })
        .then([&](QWidget& dialog) {
            seen << dialog.windowTitle();
            reject_dialog(dialog);
        });

    AskingDialog first(true);
    EXPECT_EQ(first.exec(), QDialog::Accepted);
    EXPECT_EQ(first.answer, QMessageBox::Yes);
    AskingDialog second(false);
    EXPECT_EQ(second.exec(), QDialog::Rejected);
    EXPECT_EQ(seen, (QStringList{"outer", "inner", "outer"}));
    EXPECT_EQ(modal.steps_run(), 3);
}

TEST(ModalDriver, FailsFastOnAnUnexpectedOrStuckModalAndClosesIt) {
    EXPECT_NONFATAL_FAILURE(
        {
            ModalDriver modal(100ms);
            AskingDialog unexpected(false);
            EXPECT_EQ(unexpected.exec(), QDialog::Rejected);
        },
        "no scripted step expected the modal QDialog \"outer\"");
    EXPECT_NONFATAL_FAILURE(
        {
            ModalDriver modal(100ms);
            modal.then([](QWidget&) {});
            AskingDialog stuck(false);
            EXPECT_EQ(stuck.exec(), QDialog::Rejected);
        },
        "was still open after 100 ms");
    EXPECT_NONFATAL_FAILURE({ ModalDriver(100ms).then([](QWidget&) {}); }, "1 scripted modal step(s) found no dialog");
}
