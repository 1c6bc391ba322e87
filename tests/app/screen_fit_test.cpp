#include "app/main_window.h"
#include "app/screen_fit.h"
#include "cursor_tools/cursor_selection_dialog.h"
#include "engine/diagnostics.h"
#include "tests/support/fake_platform.h"
#include "tests/support/temp_folder.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

struct Window {
    quorvel::testing::TempFolder root;
    quorvel::testing::FakePlatform os;
    quorvel::platform::ScopedOverride use{os};
    quorvel::DiagnosticCapture quiet;
    std::unique_ptr<QuorvelGUI> window;

    Window() {
        os.executable = root / "quorvel";
        os.temp = root.path();
        os.home = root.path();
        window = std::make_unique<QuorvelGUI>();
        window->show();
    }
};

QRect available() { return QGuiApplication::primaryScreen()->availableGeometry(); }

// Whether `widget` can be seen once its scroll area has brought it into view.
bool reachable(QScrollArea& area, QWidget& widget) {
    area.ensureWidgetVisible(&widget);
    const QRect on_screen(widget.mapToGlobal(QPoint(0, 0)), widget.size());
    return !widget.visibleRegion().isEmpty() && available().contains(on_screen);
}

int content_height(const QuorvelGUI& window) {
    return window.findChild<QWidget*>("central_widget")->minimumSizeHint().height();
}

}  // namespace

TEST(ScreenFit, ContentTallerThanTheScreenScrollsInAWindowThatFitsIt) {
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* content = new QWidget;
    auto* lines = new QVBoxLayout(content);
    for (int i = 0; i < 60; ++i) lines->addWidget(new QLabel(QStringLiteral("第 %1 行").arg(i)));
    auto* last = new QPushButton(QStringLiteral("确定"));
    lines->addWidget(last);
    QScrollArea* area = quorvel::scrolling(content);
    column->addWidget(area);
    window.setGeometry(50, 300, 400, 300);
    window.show();
    ASSERT_GT(content->minimumSizeHint().height(), available().height());

    quorvel::fit_into_screen(window, QSize(400, content->minimumSizeHint().height() + 40));

    EXPECT_TRUE(available().contains(window.frameGeometry()));
    EXPECT_EQ(window.x(), 50);
    EXPECT_EQ(window.width(), 400);
    EXPECT_GT(window.height(), 300);
    EXPECT_GT(area->verticalScrollBar()->maximum(), 0);
    EXPECT_TRUE(reachable(*area, *last));
}

TEST(ScreenFit, OnALargeScreenTheMainWindowKeepsItsPlaceAndShowsAllItsContent) {
    Window w;
    EXPECT_EQ(w.window->pos(), QPoint(100, 100));
    EXPECT_EQ(w.window->width(), 700);
    EXPECT_EQ(w.window->height(), std::max(500, content_height(*w.window)));
    EXPECT_EQ(w.window->findChild<QScrollArea*>("central_scroll")->verticalScrollBar()->maximum(), 0);
}

TEST(OnALaptopScreen, TheMainWindowFitsAndItsThemeGroupAndStatusLineCanBeReached) {
    ASSERT_EQ(available(), QRect(0, 0, 1366, 768));
    Window w;
    EXPECT_TRUE(available().contains(w.window->frameGeometry())) << w.window->frameGeometry().bottom();
    EXPECT_EQ(w.window->x(), 100);
    EXPECT_EQ(w.window->width(), 700);
    auto* area = w.window->findChild<QScrollArea*>("central_scroll");
    for (const char* name : {"theme_cursor_group", "status_label"}) {
        EXPECT_TRUE(reachable(*area, *w.window->findChild<QWidget*>(name))) << name;
    }
}

TEST(OnALaptopScreen, TheCursorKindDialogFitsWithAllItsChoicesAndButtons) {
    ASSERT_EQ(available(), QRect(0, 0, 1366, 768));
    quorvel::testing::FakePlatform os;
    quorvel::platform::ScopedOverride use{os};
    QWidget parent;
    CursorSelectionDialog dialog(&parent);
    dialog.show();
    EXPECT_TRUE(available().contains(dialog.frameGeometry())) << dialog.frameGeometry().bottom();
    EXPECT_EQ(dialog.x(), 300);
    EXPECT_EQ(dialog.width(), 400);
    auto* area = dialog.findChild<QScrollArea*>();
    // Seventeen kinds in two columns need no scrolling here, each shown whole
    // once the scroll area has settled.
    QCoreApplication::processEvents();
    EXPECT_EQ(area->verticalScrollBar()->maximum(), 0);
    EXPECT_FALSE(area->verticalScrollBar()->isVisible());
    ASSERT_EQ(dialog.radio_buttons.size(), 17u);
    for (QRadioButton* choice : dialog.radio_buttons) {
        EXPECT_TRUE(reachable(*area, *choice)) << choice->text().toStdString();
        EXPECT_GE(choice->width(), choice->sizeHint().width()) << choice->text().toStdString();
        EXPECT_TRUE(area->viewport()->rect().contains(QRect(choice->mapTo(area->viewport(), QPoint(0, 0)), choice->size())))
            << choice->text().toStdString();
    }
    for (auto* button : dialog.findChildren<QPushButton*>()) {
        const QRect on_screen(button->mapToGlobal(QPoint(0, 0)), button->size());
        EXPECT_TRUE(available().contains(on_screen)) << button->text().toStdString();
    }
    // The pointer size sits whole between the choices and the buttons.
    auto* size = dialog.findChild<QComboBox*>("pointer_size_choice");
    ASSERT_TRUE(size);
    const QRect size_on_screen(size->mapToGlobal(QPoint(0, 0)), size->size());
    EXPECT_TRUE(available().contains(size_on_screen));
    EXPECT_GE(size->width(), size->sizeHint().width());
    EXPECT_GE(size_on_screen.top(), area->mapToGlobal(QPoint(0, area->height())).y());
}

TEST(ScreenFit, ScrollingContentKeepsTheWindowsBackground) {
    auto* content = new QWidget;
    const std::unique_ptr<QScrollArea> area(quorvel::scrolling(content));
    EXPECT_EQ(area->widget(), content);
    EXPECT_FALSE(content->autoFillBackground());
    EXPECT_FALSE(area->viewport()->autoFillBackground());
    EXPECT_EQ(area->frameShape(), QFrame::NoFrame);
}
