#include "app/styles.h"
#include "app/pointer_size_choice.h"
#include "cursor_tools/cursor_selection_dialog.h"
#include "tests/support/fake_platform.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The dialog reads the pointer size from the cursor scheme: from the fake's,
// never from the desktop the tests run on.
struct FakeDesktop {
    quorvel::testing::FakePlatform os;
    quorvel::platform::ScopedOverride use{os};
};

QPushButton* button(QDialog& dialog, const QString& text) {
    for (auto* candidate : dialog.findChildren<QPushButton*>())
        if (candidate->text() == text) return candidate;
    return nullptr;
}

}  // namespace

TEST(CursorSelectionDialog, IsBuiltAsTheWindowShowsIt) {
    FakeDesktop desktop;
    QWidget parent;
    CursorSelectionDialog dialog(&parent);
    EXPECT_EQ(dialog.parentWidget(), &parent);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("选择光标类型"));
    EXPECT_EQ(dialog.geometry(), QRect(300, 300, 400, 400));
    EXPECT_EQ(dialog.styleSheet(), quorvel::styles::selection_dialog_style);

    auto* column = dialog.layout();
    EXPECT_EQ(column->spacing(), 15);
    EXPECT_EQ(column->contentsMargins(), QMargins(20, 20, 20, 20));
    // The choices in a scroll area, the pointer size and the button row
    // below it.
    ASSERT_EQ(column->count(), 3);
    auto* scroll = qobject_cast<QScrollArea*>(column->itemAt(0)->widget());
    ASSERT_TRUE(scroll);
    EXPECT_EQ(column->itemAt(1)->widget(), dialog.pointer_size);
    EXPECT_TRUE(column->itemAt(2)->layout());
    auto* layout = scroll->widget()->layout();
    EXPECT_EQ(layout->spacing(), 15);
    EXPECT_EQ(layout->contentsMargins(), QMargins());
    ASSERT_EQ(layout->count(), 3);
    auto* title = qobject_cast<QLabel*>(layout->itemAt(0)->widget());
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text(), QStringLiteral("请选择要设置的光标类型："));
    EXPECT_EQ(title->styleSheet(), quorvel::styles::selection_title_style);

    // The ten kinds every theme has always set fill the first column in their
    // order, the seven others the second.
    auto* grid = qobject_cast<QGridLayout*>(layout->itemAt(1)->layout());
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->verticalSpacing(), 15);
    const QStringList labels{"常态光标",      "手形指针",       "文本选择",       "十字光标",
                             "等待光标",      "应用启动光标",   "双向箭头(水平)", "双向箭头(垂直)",
                             "双向箭头(左上-右下)", "双向箭头(右上-左下)", "帮助选择", "不可用",
                             "移动",          "候选(向上箭头)", "手写",           "位置选择",
                             "个人选择"};
    ASSERT_EQ(dialog.radio_buttons.size(), 17u);
    for (int i = 0; i < labels.size(); ++i) {
        auto* item = grid->itemAtPosition(i % 10, i / 10);
        ASSERT_TRUE(item) << i;
        auto* radio = qobject_cast<QRadioButton*>(item->widget());
        ASSERT_TRUE(radio) << i;
        EXPECT_EQ(radio, dialog.radio_buttons[static_cast<std::size_t>(i)]);
        EXPECT_EQ(radio->text(), labels[i]);
        EXPECT_EQ(radio->isChecked(), i == 0) << i;
        ASSERT_TRUE(radio->group());
        EXPECT_TRUE(radio->group()->exclusive());
        EXPECT_EQ(radio->group()->parent(), &dialog);
        EXPECT_EQ(radio->group()->buttons().size(), 17);
    }
    EXPECT_EQ(grid->count(), 17);
    EXPECT_TRUE(layout->itemAt(2)->spacerItem());
    EXPECT_EQ(button(dialog, QStringLiteral("取消"))->styleSheet(), quorvel::styles::cancel_button_style);
    EXPECT_EQ(button(dialog, QStringLiteral("确定"))->styleSheet(), QString());
}

TEST(CursorSelectionDialog, OkRecordsTheCheckedKindAndCancelRecordsNothing) {
    FakeDesktop desktop;
    QWidget parent;
    {
        CursorSelectionDialog dialog(&parent);
        QTest::mouseClick(button(dialog, QStringLiteral("确定")), Qt::LeftButton);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.selected_cursor_type, 32512u);
        EXPECT_EQ(dialog.selected_cursor_name, QStringLiteral("常态光标"));
    }
    {
        CursorSelectionDialog dialog(&parent);
        dialog.radio_buttons[6]->click();
        EXPECT_FALSE(dialog.radio_buttons[0]->isChecked());
        QTest::mouseClick(button(dialog, QStringLiteral("确定")), Qt::LeftButton);
        EXPECT_EQ(dialog.selected_cursor_type, 32644u);
        EXPECT_EQ(dialog.selected_cursor_name, QStringLiteral("双向箭头(水平)"));
    }
    {
        CursorSelectionDialog dialog(&parent);
        dialog.radio_buttons[15]->click();
        QTest::mouseClick(button(dialog, QStringLiteral("确定")), Qt::LeftButton);
        EXPECT_EQ(dialog.selected_cursor_type, 32671u);
        EXPECT_EQ(dialog.selected_cursor_name, QStringLiteral("位置选择"));
    }
    {
        CursorSelectionDialog dialog(&parent);
        dialog.radio_buttons[3]->click();
        QTest::mouseClick(button(dialog, QStringLiteral("取消")), Qt::LeftButton);
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        EXPECT_EQ(dialog.selected_cursor_type, std::nullopt);
        EXPECT_EQ(dialog.selected_cursor_name, std::nullopt);
    }
}

TEST(CursorSelectionDialog, ShownWhollyOnTheScreenWithItsButtonsReachable) {
    FakeDesktop desktop;
    // The offscreen screen is 800 x 600: the dialog outgrows its 400 pixels and
    // would reach below the screen at y 300.
    QWidget parent;
    CursorSelectionDialog dialog(&parent);
    dialog.show();
    const QRect available = dialog.screen()->availableGeometry();
    EXPECT_GT(dialog.height(), 400);
    EXPECT_LE(dialog.frameGeometry().bottom(), available.bottom());
    EXPECT_EQ(dialog.geometry().x(), 300);
}
