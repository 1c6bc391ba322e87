#include "app/main_window.h"
#include "app/styles.h"
#include "engine/diagnostics.h"
#include "tests/support/fake_platform.h"
#include "tests/support/temp_folder.h"

#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <gtest/gtest.h>

namespace fs = std::filesystem;
using quorvel::testing::FakePlatform;
using quorvel::testing::TempFolder;

namespace {

struct Window {
    TempFolder root;
    FakePlatform os;
    quorvel::platform::ScopedOverride use{os};
    quorvel::DiagnosticCapture quiet;
    std::unique_ptr<QuorvelGUI> window;

    Window() {
        os.executable = root / "quorvel";
        os.temp = root.path();
        os.home = root.path();
        window = std::make_unique<QuorvelGUI>();
    }
};

// The names of a layout's widgets, in order.
QStringList widget_names(QLayout* layout) {
    QStringList names;
    for (int i = 0; i < layout->count(); ++i)
        if (auto* widget = layout->itemAt(i)->widget()) names << widget->objectName();
    return names;
}

}  // namespace

TEST(MainWindow, HasTheTitleGeometryAndNoBars) {
    Window w;
    EXPECT_EQ(w.window->windowTitle(), QStringLiteral("Quorvel - Windows 鼠标指针自定义工具"));
    EXPECT_EQ(w.window->geometry(), QRect(100, 100, 700, 500));
    EXPECT_EQ(w.window->styleSheet(), QString());
    EXPECT_EQ(w.window->findChildren<QGroupBox*>().size(), 4);
}

TEST(MainWindow, WidgetTreeIsInOrderWithTheThemeGroupInTheMainColumn) {
    Window w;
    // The content sits in a scroll area, for screens shorter than it.
    EXPECT_EQ(w.window->centralWidget()->objectName(), "central_scroll");
    auto* main_layout = w.window->findChild<QWidget*>("central_widget")->layout();
    EXPECT_EQ(widget_names(main_layout),
              (QStringList{"title_group", "function_container", "theme_cursor_group", "status_label"}));
    auto* function_container = w.window->findChild<QWidget*>("function_container");
    EXPECT_EQ(widget_names(function_container->layout()), (QStringList{"cursor_group", "icon_group"}));
    EXPECT_EQ(function_container->layout()->spacing(), 20);

    const std::pair<const char*, QStringList> groups[] = {
        {"title_group", {"restart_btn", "open_folder_btn", "icon_label", "title_label"}},
        {"cursor_group", {"set_cursor_btn", "restore_cursor_btn", "image_to_cursor_btn", "create_animated_cursor_btn"}},
        {"icon_group", {"image_to_ico_btn", "resize_ico_btn", "change_file_icon_btn"}},
        {"theme_cursor_group", {"theme_cursor_btn"}},
    };
    for (const auto& [name, children] : groups) {
        auto* group = w.window->findChild<QGroupBox*>(name);
        ASSERT_TRUE(group) << name;
        EXPECT_EQ(widget_names(group->layout()), children) << name;
    }
    EXPECT_EQ(w.window->findChild<QGroupBox*>("cursor_group")->layout()->spacing(), 10);
}

TEST(MainWindow, ButtonsCarryTheirTextsSheetsAndSizes) {
    Window w;
    struct Expected {
        QPushButton* button;
        const char* text;
        const char* sheet;
    };
    const Expected buttons[] = {
        {w.window->restart_btn, "🔄 重启", quorvel::styles::restart_button_style},
        {w.window->open_folder_btn, "📁 文件夹", quorvel::styles::folder_button_style},
        {w.window->set_cursor_btn, "🎯 设置自定义光标", quorvel::styles::button_style},
        {w.window->restore_cursor_btn, "🔄 恢复默认光标", quorvel::styles::button_style},
        {w.window->image_to_cursor_btn, "🖼️ 图片转光标文件", quorvel::styles::button_style},
        {w.window->create_animated_cursor_btn, "🎞️ 动图转动态光标文件", quorvel::styles::button_style},
        {w.window->image_to_ico_btn, "📄 图片转 ICO 文件", quorvel::styles::button_style},
        {w.window->resize_ico_btn, "📏 修改 ICO 尺寸", quorvel::styles::button_style},
        {w.window->change_file_icon_btn, "🖥️ 更改文件图标", quorvel::styles::button_style},
        {w.window->theme_cursor_btn, "🎭 浏览光标主题", quorvel::styles::button_style},
    };
    for (const auto& expected : buttons) {
        EXPECT_EQ(expected.button->text(), QString::fromUtf8(expected.text));
        EXPECT_EQ(expected.button->styleSheet(), QString::fromUtf8(expected.sheet)) << expected.text;
    }
    EXPECT_EQ(w.window->restart_btn->minimumSize(), QSize(80, 30));
    EXPECT_EQ(w.window->restart_btn->maximumSize(), QSize(80, 30));
    EXPECT_EQ(w.window->open_folder_btn->maximumSize(), QSize(80, 30));
    EXPECT_NE(w.window->set_cursor_btn->maximumSize(), w.window->set_cursor_btn->minimumSize());
}

TEST(MainWindow, LabelsGroupsAndBackground) {
    Window w;
    auto* title = w.window->findChild<QLabel*>("title_label");
    EXPECT_EQ(title->text(), "Quorvel");
    EXPECT_EQ(title->font().family(), "Arial");
    EXPECT_EQ(title->font().pointSize(), 28);
    EXPECT_TRUE(title->font().bold());
    EXPECT_EQ(title->styleSheet(), quorvel::styles::main_title_style);

    EXPECT_EQ(w.window->status_label->text(), QStringLiteral("就绪"));
    EXPECT_EQ(w.window->status_label->alignment(), Qt::AlignCenter);
    EXPECT_EQ(w.window->status_label->styleSheet(), quorvel::styles::status_style);

    EXPECT_EQ(w.window->findChild<QGroupBox*>("title_group")->styleSheet(), quorvel::styles::title_group_style);
    EXPECT_EQ(w.window->findChild<QGroupBox*>("title_group")->title(), QString());
    EXPECT_EQ(w.window->findChild<QGroupBox*>("icon_group")->title(), QStringLiteral("桌面图标"));
    // Shown as "鼠标 & 光标": a single ampersand would be taken as a mnemonic.
    EXPECT_EQ(w.window->findChild<QGroupBox*>("cursor_group")->title(), QStringLiteral("鼠标 && 光标"));
    EXPECT_EQ(w.window->findChild<QGroupBox*>("theme_cursor_group")->styleSheet(), w.window->get_groupbox_style());

    const QBrush background = w.window->palette().brush(QPalette::Window);
    ASSERT_EQ(background.style(), Qt::LinearGradientPattern);
    const auto* gradient = static_cast<const QLinearGradient*>(background.gradient());
    EXPECT_EQ(gradient->finalStop(), QPointF(0, 500));
    EXPECT_EQ(gradient->stops().front().second, QColor(240, 248, 255));
    EXPECT_EQ(gradient->stops().back().second, QColor(173, 216, 230));
}

TEST(MainWindow, MissingIconLeavesATransparentPlaceholderAndNoWindowIcon) {
    Window w;
    auto* icon_label = w.window->findChild<QLabel*>("icon_label");
    const QPixmap placeholder = icon_label->pixmap();
    ASSERT_FALSE(placeholder.isNull());
    EXPECT_EQ(placeholder.size(), QSize(40, 40));
    EXPECT_EQ(placeholder.toImage().pixelColor(20, 20).alpha(), 0);
    EXPECT_TRUE(w.window->windowIcon().isNull());
}
