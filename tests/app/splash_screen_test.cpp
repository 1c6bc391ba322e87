#include "app/splash_screen.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

#include <gtest/gtest.h>

TEST(SplashScreen, ArcSpanTruncatesAfterDividing) {
    const std::pair<int, int> cases[] = {{1, -57},     {35, -2015},  {50, -2880},
                                         {70, -4031},  {99, -5702},  {100, -5760}};
    for (const auto& [ticks, span] : cases) EXPECT_EQ(SplashScreen::progress_arc_span(ticks, 100), span) << ticks;
}

TEST(SplashScreen, TicksTurnTheRingsAndCloseOnTheHundredth) {
    SplashScreen splash;
    splash.show();
    int highest_rotation = 0;
    for (int tick = 1; tick <= 99; ++tick) {
        splash.update_animation();
        highest_rotation = std::max(highest_rotation, splash.rotation);
        if (tick == 72) {
            EXPECT_EQ(splash.rotation, 0);
        }
    }
    EXPECT_EQ(highest_rotation, 355);
    EXPECT_TRUE(splash.isVisible());
    EXPECT_TRUE(splash.timer->isActive());

    splash.update_animation();
    EXPECT_EQ(splash.progress, 100);
    EXPECT_EQ(splash.rotation, 140);
    EXPECT_FALSE(splash.timer->isActive());
    EXPECT_FALSE(splash.isVisible());
}

TEST(SplashScreen, IsAFixedFramelessSquareWithA30MsTimer) {
    SplashScreen splash;
    EXPECT_EQ(splash.size(), QSize(400, 400));
    EXPECT_EQ(splash.minimumSize(), splash.maximumSize());
    EXPECT_TRUE(splash.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(splash.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(splash.testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_EQ(splash.timer->interval(), 30);
    EXPECT_TRUE(splash.timer->isActive());
}

TEST(SplashScreen, IsCentredOnThePrimaryScreen) {
    // 1920 x 1080 on Linux (the test's offscreen configuration, see its CMake
    // file); Qt's offscreen platform on Windows ignores that file and has
    // 800 x 800.
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    SplashScreen splash;
    EXPECT_EQ(splash.pos(), QPoint((screen.width() - 400) / 2, (screen.height() - 400) / 2));
}

TEST(SplashScreen, CentringHalvesEachOffsetRoundingDown) {
    struct Case {
        QSize screen;
        QPoint origin;
    };
    // A screen narrower or lower than the splash by an odd amount is where
    // truncating toward zero would put the splash a pixel too far right or down.
    const Case cases[] = {{{1920, 1080}, {760, 340}}, {{1366, 767}, {483, 183}}, {{400, 400}, {0, 0}},
                          {{399, 397}, {-1, -2}},     {{300, 200}, {-50, -100}}};
    for (const Case& c : cases) {
        EXPECT_EQ(SplashScreen::centred_origin(c.screen, QSize(400, 400)), c.origin) << c.screen.width() << "x"
                                                                                     << c.screen.height();
    }
}
