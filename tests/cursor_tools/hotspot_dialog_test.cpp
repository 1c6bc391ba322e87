#include "app/styles.h"
#include "cursor_tools/animation_options_dialog.h"
#include "cursor_tools/hotspot_dialog.h"
#include "cursor_tools/image_preview_widget.h"
#include "cursor_tools/multi_size_box.h"
#include "tests/cursor_tools/test_images.h"
#include "tests/support/temp_folder.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

using quorvel::testing::TempFolder;
using quorvel::testing::write_png;

namespace {

struct Dialog {
    TempFolder folder;
    QWidget parent;
    HotspotDialog dialog;

    explicit Dialog(QSize image = {400, 100})
        : dialog(write_png(folder / "image.png", image.width(), image.height()), &parent) {}

    void press(QPoint at) { QTest::mouseClick(dialog.preview_widget, Qt::LeftButton, {}, at); }
    QString label() const { return dialog.coord_label->text(); }
    QPoint spins() const { return {dialog.hot_x_spin->value(), dialog.hot_y_spin->value()}; }
};

}  // namespace

TEST(HotspotDialog, IsBuiltAsTheWindowShowsIt) {
    Dialog d;
    HotspotDialog& dialog = d.dialog;
    EXPECT_EQ(dialog.parentWidget(), &d.parent);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("设置光标热点 - 点击图片选择热点位置"));
    EXPECT_EQ(dialog.geometry(), QRect(200, 200, 450, 500));
    EXPECT_EQ(dialog.styleSheet(), quorvel::styles::hotspot_dialog_style);

    auto* layout = dialog.layout();
    EXPECT_EQ(layout->spacing(), 20);
    EXPECT_EQ(layout->contentsMargins(), QMargins(20, 20, 20, 20));
    ASSERT_EQ(layout->count(), 6);
    EXPECT_EQ(layout->itemAt(0)->widget(), dialog.info_label);
    EXPECT_EQ(layout->itemAt(1)->widget(), dialog.preview_widget);
    EXPECT_EQ(layout->itemAt(1)->alignment(), Qt::AlignCenter);
    EXPECT_EQ(dialog.preview_widget->parentWidget(), &dialog);
    EXPECT_EQ(layout->itemAt(2)->widget(), dialog.coord_label);
    auto* form = qobject_cast<QFormLayout*>(layout->itemAt(3)->layout());
    ASSERT_TRUE(form);
    EXPECT_EQ(form->spacing(), 10);
    EXPECT_EQ(qobject_cast<QLabel*>(form->itemAt(0, QFormLayout::LabelRole)->widget())->text(),
              QStringLiteral("热点 X 坐标:"));
    EXPECT_EQ(form->itemAt(0, QFormLayout::FieldRole)->widget(), dialog.hot_x_spin);
    EXPECT_EQ(qobject_cast<QLabel*>(form->itemAt(1, QFormLayout::LabelRole)->widget())->text(),
              QStringLiteral("热点 Y 坐标:"));
    EXPECT_EQ(form->itemAt(1, QFormLayout::FieldRole)->widget(), dialog.hot_y_spin);

    EXPECT_EQ(dialog.info_label->text(), QStringLiteral("点击图片选择热点位置（红色十字标记）"));
    EXPECT_EQ(dialog.info_label->styleSheet(), quorvel::styles::hotspot_info_style);
    EXPECT_EQ(dialog.info_label->alignment(), Qt::AlignCenter);
    EXPECT_EQ(d.label(), QStringLiteral("当前选择: X=0, Y=0"));
    EXPECT_EQ(dialog.coord_label->styleSheet(), quorvel::styles::coord_label_style);
    EXPECT_EQ(dialog.coord_label->alignment(), Qt::AlignCenter);
    for (auto* spin : {dialog.hot_x_spin, dialog.hot_y_spin}) {
        EXPECT_EQ(spin->minimum(), 0);
        EXPECT_EQ(spin->maximum(), 31);
        EXPECT_EQ(spin->value(), 0);
    }

    EXPECT_EQ(layout->itemAt(4)->widget(), dialog.multi_size_box);
    EXPECT_EQ(dialog.multi_size_box->text(), QStringLiteral("多尺寸 (高分屏)"));
    EXPECT_FALSE(dialog.multi_size_box->isChecked());
    EXPECT_EQ(dialog.sizes(), quorvel::CursorSizes::single);

    auto* row = layout->itemAt(5)->layout();
    ASSERT_TRUE(row);
    EXPECT_EQ(row->spacing(), 15);
    ASSERT_EQ(row->count(), 3);
    EXPECT_TRUE(row->itemAt(0)->spacerItem());
    auto* ok = qobject_cast<QPushButton*>(row->itemAt(1)->widget());
    auto* cancel = qobject_cast<QPushButton*>(row->itemAt(2)->widget());
    ASSERT_TRUE(ok && cancel);
    EXPECT_EQ(ok->text(), QStringLiteral("确定"));
    EXPECT_EQ(ok->styleSheet(), QString());
    EXPECT_EQ(cancel->text(), QStringLiteral("取消"));
    EXPECT_EQ(cancel->styleSheet(), quorvel::styles::cancel_button_style);
}

TEST(HotspotDialog, APressOnTheImageSetsLabelAndSpinsAndAMissKeepsTheSpins) {
    Dialog d;
    d.press({100, 100});
    EXPECT_EQ(d.label(), QStringLiteral("当前选择: X=16, Y=16"));
    EXPECT_EQ(d.spins(), QPoint(16, 16));

    d.press({100, 125});
    EXPECT_EQ(d.label(), QStringLiteral("当前选择: 请点击图片"));
    EXPECT_EQ(d.spins(), QPoint(16, 16));
    EXPECT_EQ(d.dialog.hot_spot(), QPoint(16, 16));

    d.dialog.hot_x_spin->setValue(3);
    EXPECT_EQ(d.label(), QStringLiteral("当前选择: 请点击图片"));
    EXPECT_EQ(d.dialog.hot_spot(), QPoint(3, 16));
}

TEST(HotspotDialog, TheLastPressOnTheImageBeatsEditedSpins) {
    Dialog d;
    d.press({199, 124});
    d.dialog.hot_x_spin->setValue(4);
    d.dialog.hot_y_spin->setValue(5);
    EXPECT_EQ(d.label(), QStringLiteral("当前选择: X=31, Y=31"));
    EXPECT_EQ(d.dialog.hot_spot(), QPoint(31, 31));
}

TEST(HotspotDialog, WithoutAPressOrWithAnImageThatDidNotLoadTheSpinsDecide) {
    Dialog untouched;
    EXPECT_EQ(untouched.dialog.hot_spot(), QPoint(0, 0));

    TempFolder folder;
    QWidget parent;
    HotspotDialog dialog(QString::fromStdString((folder / "missing.png").string()), &parent);
    QTest::mouseClick(dialog.preview_widget, Qt::LeftButton, {}, QPoint(100, 100));
    EXPECT_EQ(dialog.coord_label->text(), QStringLiteral("当前选择: 请点击图片"));
    dialog.hot_x_spin->setValue(9);
    dialog.hot_y_spin->setValue(31);
    EXPECT_EQ(dialog.hot_spot(), QPoint(9, 31));
}

namespace {

// The most a pixel of the box changes, in grey levels (0..255), between its
// empty and its ticked look: how plainly the tick stands out.
int tick_contrast(QCheckBox& box) {
    box.setChecked(false);
    const QImage empty = box.grab().toImage();
    box.setChecked(true);
    const QImage ticked = box.grab().toImage();
    int most = 0;
    for (int y = 0; y < empty.height(); ++y)
        for (int x = 0; x < empty.width(); ++x) most = std::max(most, std::abs(qGray(ticked.pixel(x, y)) - qGray(empty.pixel(x, y))));
    return most;
}

}  // namespace

TEST(MultiSizeBox, IsPlainlyTickedInBothDialogsWithALightLabel) {
    Dialog hot_spot;
    quorvel::cursor_tools::AnimationOptionsDialog options(QStringLiteral("a.gif"), QStringLiteral("a.ani"), &hot_spot.parent);
    for (QDialog* dialog : {static_cast<QDialog*>(&hot_spot.dialog), static_cast<QDialog*>(&options)}) {
        SCOPED_TRACE(dialog->windowTitle().toStdString());
        auto* box = dialog->findChild<QCheckBox*>("multi_size_box");
        ASSERT_NE(box, nullptr);
        // Half the range at least: a light tick on a light field gave 42.
        EXPECT_GE(tick_contrast(*box), 128);
        EXPECT_EQ(box->palette().color(QPalette::WindowText), QColor(255, 255, 255));
    }
}
