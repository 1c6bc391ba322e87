#include "app/main_window.h"
#include "app/qt_images.h"
#include "app/qt_messages.h"
#include "app/qt_translation.h"
#include "app/splash_screen.h"
#include "app/start_arguments.h"
#include "platform/platform.h"

#include <QApplication>
#include <QTimer>

#include <vector>

int main(int argc, char* argv[]) {
    quorvel::quiet_shadow_property_warnings();
    // Qt takes its own options out of argv; what it took is told from what
    // is left by the entries' addresses.
    const std::vector<char*> given(argv, argv + argc);
    QApplication app(argc, argv);
    quorvel::keep_start_arguments(
        quorvel::sort_start_arguments(given, argc, argv, quorvel::platform::process_arguments()));
    quorvel::install_qt_translation();
    // Where QSettings keeps the choices the program remembers between runs.
    QApplication::setOrganizationName(QStringLiteral("Quorvel"));
    QApplication::setApplicationName(QStringLiteral("Quorvel"));

    SplashScreen splash;
    splash.show();
    QApplication::processEvents();
    // Waiting for events instead of spinning: the splash's ticks arrive as
    // before, without burning a core for three seconds.
    while (splash.isVisible()) QApplication::processEvents(QEventLoop::WaitForMoreEvents);

    QuorvelGUI window;
    window.show();
    // A pack the program was opened with comes up once the window is shown.
    QTimer::singleShot(0, &window, [&window] { window.open_command_line_pack(quorvel::start_arguments().own); });
    return app.exec();
}
