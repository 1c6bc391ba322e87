#include "app/dialogs.h"
#include "tests/support/modal_driver.h"
#include "tests/support/plain_text.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <gtest/gtest.h>

#include <functional>

using quorvel::testing::ModalDriver;
using quorvel::testing::reject_dialog;

namespace {

// Forty failed kinds, each with the two-line reason a refused registry write gives.
QString long_report() {
    QStringList lines{QStringLiteral("光标主题应用失败。"), QString(), QStringLiteral("详细信息:")};
    for (int kind = 0; kind < 40; ++kind) {
        lines << QStringLiteral("光标 %1: 权限不足，需要管理员权限来修改注册表").arg(kind) << QString();
    }
    return lines.join('\n');
}

struct SeenBox {
    QString text;
    QStringList reading_markup;  // labels that would render the text as markup
    QRect frame;
    QRect ok_button;  // on the screen
    bool scrolls = false;
    // Laid out again, as a Windows desktop has the box do after it shows.
    QRect frame_laid_out_again;
    bool wraps_laid_out_again = false;
};

// Shows a warning through the production dialogs and notes how it looks
// before clicking its OK button.
SeenBox show_warning(const QString& text) {
    QWidget parent;
    parent.setGeometry(100, 100, 600, 400);
    parent.show();
    SeenBox seen;
    ModalDriver modal;
    modal.then([&](QWidget& box) {
        seen.text = box.findChild<QLabel*>("qt_msgbox_label")->text();
        seen.reading_markup = quorvel::testing::labels_reading_markup(box, text);
        seen.frame = box.frameGeometry();
        auto* ok = qobject_cast<QMessageBox*>(&box)->button(QMessageBox::Ok);
        seen.ok_button = QRect(ok->mapToGlobal(QPoint(0, 0)), ok->size());
        if (auto* area = box.findChild<QScrollArea*>()) seen.scrolls = area->verticalScrollBar()->maximum() > 0;
        QEvent layout_request(QEvent::LayoutRequest);
        QApplication::sendEvent(&box, &layout_request);
        seen.frame_laid_out_again = box.frameGeometry();
        seen.wraps_laid_out_again = box.findChild<QLabel*>("qt_msgbox_label")->wordWrap();
        quorvel::testing::click_button(box, ok->text());
    });
    quorvel::dialogs().warning(&parent, QStringLiteral("失败"), text);
    return seen;
}

}  // namespace

TEST(MessageBoxes, AReportTallerThanTheScreenScrollsInsideABoxThatFitsIt) {
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    struct Case {
        QString text;
        bool scrolls;
    };
    for (const Case& c : {Case{long_report(), true}, Case{QStringLiteral("光标主题应用失败。"), false}}) {
        SCOPED_TRACE(c.text.size());
        const SeenBox seen = show_warning(c.text);
        EXPECT_EQ(seen.text, c.text);
        EXPECT_TRUE(available.contains(seen.frame)) << seen.frame.height();
        EXPECT_TRUE(available.contains(seen.ok_button));
        EXPECT_EQ(seen.scrolls, c.scrolls);
        EXPECT_EQ(seen.frame_laid_out_again, seen.frame);
    }
}

TEST(MessageBoxes, AMarkupNameInABoxIsShownAsWritten) {
    const QString text = QStringLiteral("光标包: ") + quorvel::testing::markup_name;
    for (const QString& shown : {text, long_report() + '\n' + text}) {
        const SeenBox seen = show_warning(shown);
        EXPECT_EQ(seen.text, shown);
        EXPECT_EQ(seen.reading_markup, QStringList()) << shown.size();
    }
}

TEST(MessageBoxes, AQuestionAnswersWithTheButtonClicked) {
    QWidget parent;
    struct Case {
        const char* name;
        std::function<void(QWidget&)> answer;
        QMessageBox::StandardButton expected;
    };
    const std::vector<Case> cases{
        {"yes", [](QWidget& box) { qobject_cast<QMessageBox*>(&box)->button(QMessageBox::Yes)->click(); },
         QMessageBox::Yes},
        {"no", [](QWidget& box) { qobject_cast<QMessageBox*>(&box)->button(QMessageBox::No)->click(); },
         QMessageBox::No},
        {"enter takes the default", [](QWidget& box) { qobject_cast<QMessageBox*>(&box)->defaultButton()->click(); },
         QMessageBox::No},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModalDriver modal;
        modal.then(c.answer);
        EXPECT_EQ(quorvel::dialogs().question(&parent, QStringLiteral("确认"), QStringLiteral("确定要重启程序吗？"),
                                              QMessageBox::Yes | QMessageBox::No, QMessageBox::No),
                  c.expected);
    }
}

// The window is Chinese, and so are Qt's own buttons in its boxes.
TEST(MessageBoxes, StandardButtonsSpeakChinese) {
    QWidget parent;
    QStringList seen;
    ModalDriver modal;
    const auto note_buttons_and_close = [&](QWidget& box) {
        for (auto* button : qobject_cast<QMessageBox*>(&box)->buttons()) seen << button->text();
        reject_dialog(box);
    };
    modal.then(note_buttons_and_close).then(note_buttons_and_close);
    quorvel::dialogs().question(&parent, QStringLiteral("确认"), QStringLiteral("确定要重启程序吗？"),
                                QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::No);
    quorvel::dialogs().information(&parent, QStringLiteral("成功"), QStringLiteral("完成"));
    seen.sort();
    QStringList expected{QStringLiteral("是(&Y)"), QStringLiteral("否(&N)"), QStringLiteral("取消"),
                         QStringLiteral("确定")};
    expected.sort();
    EXPECT_EQ(seen, expected);
}

TEST(OnALaptopScreen, ALongReportFitsTheScreenWithItsOkButton) {
    ASSERT_EQ(QGuiApplication::primaryScreen()->availableGeometry(), QRect(0, 0, 1366, 768));
    const SeenBox seen = show_warning(long_report());
    EXPECT_TRUE(QRect(0, 0, 1366, 768).contains(seen.frame)) << seen.frame.height();
    EXPECT_TRUE(QRect(0, 0, 1366, 768).contains(seen.ok_button));
    EXPECT_TRUE(seen.scrolls);
    EXPECT_EQ(seen.frame_laid_out_again, seen.frame);
    EXPECT_TRUE(seen.wraps_laid_out_again);
}
