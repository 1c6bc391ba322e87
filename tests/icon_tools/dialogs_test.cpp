#include "app/styles.h"
#include "icon_tools/resize_ico_dialog.h"
#include "icon_tools/target_type_dialog.h"

#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

TEST(TargetTypeDialog, IsBuiltAsTheFormAsks) {
    QWidget parent;
    TargetTypeDialog dialog(&parent);
    EXPECT_EQ(dialog.parentWidget(), &parent);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("选择目标类型"));
    EXPECT_EQ(dialog.minimumWidth(), 400);
    EXPECT_EQ(dialog.styleSheet(), quorvel::styles::target_dialog_style);
    EXPECT_EQ(dialog.layout()->contentsMargins(), QMargins(20, 20, 20, 20));
    EXPECT_EQ(dialog.layout()->spacing(), 15);

    auto* title = dialog.findChild<QLabel*>("title_label");
    EXPECT_EQ(title->text(), QStringLiteral("选择目标类型"));
    EXPECT_EQ(title->styleSheet(), quorvel::styles::form_title_style);
    EXPECT_EQ(title->alignment(), Qt::AlignCenter);
    auto* prompt = dialog.findChild<QLabel*>("prompt_label");
    EXPECT_EQ(prompt->text(), QStringLiteral("请选择要更改图标的目标类型："));
    EXPECT_EQ(prompt->styleSheet(), QString());

    auto* row = dialog.findChild<QHBoxLayout*>("button_layout");
    EXPECT_EQ(row->spacing(), 15);
    ASSERT_EQ(row->count(), 5);
    EXPECT_TRUE(row->itemAt(0)->spacerItem());
    EXPECT_TRUE(row->itemAt(4)->spacerItem());
    const QString texts[] = {QStringLiteral("选择文件"), QStringLiteral("选择文件夹"), QStringLiteral("取消")};
    for (int i = 0; i < 3; ++i) {
        auto* button = qobject_cast<QPushButton*>(row->itemAt(i + 1)->widget());
        ASSERT_TRUE(button);
        EXPECT_EQ(button->text(), texts[i]);
        EXPECT_EQ(button->minimumHeight(), 36);
        EXPECT_EQ(button->maximumHeight(), 36);
    }
}

TEST(TargetTypeDialog, EachButtonRecordsItsChoiceAndEndsTheDialog) {
    const struct {
        const char* button;
        const char* recorded;
        QDialog::DialogCode result;
    } cases[] = {
        {"file_btn", "file", QDialog::Accepted},
        {"folder_btn", "folder", QDialog::Accepted},
        {"cancel_btn", "cancel", QDialog::Rejected},
    };
    for (const auto& expected : cases) {
        TargetTypeDialog dialog(nullptr);
        dialog.show();
        dialog.setResult(-1);
        QTest::mouseClick(dialog.findChild<QPushButton*>(expected.button), Qt::LeftButton);
        EXPECT_EQ(dialog.selection_result, QString::fromUtf8(expected.recorded)) << expected.button;
        EXPECT_EQ(dialog.result(), expected.result) << expected.button;
        EXPECT_FALSE(dialog.isVisible()) << expected.button;
    }
}

TEST(TargetTypeDialog, ClosingTheWindowRecordsNothing) {
    TargetTypeDialog dialog(nullptr);
    dialog.show();
    dialog.close();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_TRUE(dialog.selection_result.isEmpty());
}

TEST(ResizeIcoDialog, ShowsTheSourceSizeInItsPanels) {
    QWidget parent;
    ResizeIcoDialog dialog(&parent, 256, 48);
    EXPECT_EQ(dialog.parentWidget(), &parent);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("修改 ICO 尺寸"));
    EXPECT_EQ(dialog.minimumWidth(), 450);
    EXPECT_EQ(dialog.styleSheet(), quorvel::styles::resize_dialog_style);
    EXPECT_EQ(dialog.layout()->contentsMargins(), QMargins(20, 20, 20, 20));
    EXPECT_EQ(dialog.layout()->spacing(), 15);
    ASSERT_EQ(dialog.layout()->count(), 4);
    auto* title = qobject_cast<QLabel*>(dialog.layout()->itemAt(0)->widget());
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text(), QStringLiteral("修改 ICO 尺寸"));
    EXPECT_EQ(title->styleSheet(), quorvel::styles::form_title_style);
    EXPECT_EQ(title->alignment(), Qt::AlignCenter);

    auto* info = qobject_cast<QFrame*>(dialog.layout()->itemAt(1)->widget());
    auto* sizes = qobject_cast<QFrame*>(dialog.layout()->itemAt(2)->widget());
    ASSERT_TRUE(info && sizes);
    EXPECT_EQ(info->styleSheet(), quorvel::styles::info_panel_style);
    EXPECT_EQ(sizes->styleSheet(), quorvel::styles::info_panel_style);
    EXPECT_EQ(info->layout()->contentsMargins(), QMargins(15, 10, 15, 10));
    EXPECT_EQ(sizes->layout()->contentsMargins(), QMargins(15, 15, 15, 15));
    EXPECT_EQ(sizes->layout()->spacing(), 10);

    auto* size_label = info->findChild<QLabel*>("size_label");
    EXPECT_EQ(size_label->text(),
              QStringLiteral("原始尺寸: <span style='color: #00d4ff; font-weight: bold;'>256 x 48</span> 像素"));
    EXPECT_EQ(size_label->textFormat(), Qt::RichText);
    EXPECT_EQ(size_label->styleSheet(), quorvel::styles::info_label_style);

    for (QSpinBox* spin : {dialog.width_spin, dialog.height_spin}) {
        EXPECT_EQ(spin->parentWidget(), sizes);
        EXPECT_EQ(spin->minimum(), 1);
        EXPECT_EQ(spin->maximum(), 512);
        EXPECT_EQ(spin->value(), 128);
        EXPECT_EQ(spin->suffix(), QStringLiteral(" 像素"));
        EXPECT_EQ(spin->maximumHeight(), 36);
    }
    for (const char* name : {"ok_btn", "cancel_btn"}) {
        auto* button = dialog.findChild<QPushButton*>(name);
        EXPECT_EQ(button->maximumHeight(), 36) << name;
        EXPECT_EQ(button->minimumWidth(), 100) << name;
    }
}

TEST(ResizeIcoDialog, SpinBoxesKeepToOneTo512) {
    ResizeIcoDialog dialog(nullptr, 32, 32);
    dialog.show();
    const struct {
        const char* typed;
        int kept;
    } cases[] = {{"64", 64}, {"1", 1}, {"512", 512}, {"0", 128}, {"513", 51}, {"-5", 5}};
    for (const auto& typed : cases) {
        dialog.width_spin->setValue(128);
        dialog.width_spin->selectAll();
        QTest::keyClicks(dialog.width_spin, typed.typed);
        dialog.width_spin->interpretText();
        EXPECT_EQ(dialog.new_width(), typed.kept) << typed.typed;
    }
}

TEST(ResizeIcoDialog, OkAcceptsAndCancelRejects) {
    for (const auto& [button, result] : {std::pair{"ok_btn", QDialog::Accepted}, {"cancel_btn", QDialog::Rejected}}) {
        ResizeIcoDialog dialog(nullptr, 16, 16);
        dialog.show();
        dialog.setResult(-1);
        QTest::mouseClick(dialog.findChild<QPushButton*>(button), Qt::LeftButton);
        EXPECT_EQ(dialog.result(), result) << button;
    }
}
