#include "app/main_window.h"
#include "app/splash_screen.h"

#include <QApplication>

namespace {

QtMessageHandler default_handler = nullptr;

// The style sheets keep their shadow declarations, which Qt's style engine
// does not render; its warning for each of them is noise, not news.
void drop_shadow_warnings(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtWarningMsg && message.startsWith(QLatin1String("Unknown property")) &&
        message.endsWith(QLatin1String("-shadow")))
        return;
    default_handler(type, context, message);
}

}  // namespace

int main(int argc, char* argv[]) {
    default_handler = qInstallMessageHandler(drop_shadow_warnings);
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
