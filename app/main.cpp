#include "app/main_window.h"
#include "app/qt_messages.h"
#include "app/splash_screen.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    quorvel::quiet_shadow_property_warnings();
    QApplication app(argc, argv);

    SplashScreen splash;
    splash.show();
    QApplication::processEvents();
    // Waiting for events instead of spinning: the splash's ticks arrive as
    // before, without burning a core for three seconds.
    while (splash.isVisible()) QApplication::processEvents(QEventLoop::WaitForMoreEvents);

    QuorvelGUI window;
    window.show();
    return app.exec();
}
