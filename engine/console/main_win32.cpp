#include "engine/console/console.h"
#include "engine/console/console_input.h"

#include <QCoreApplication>

// wmain, so nothing passes through the ANSI code page. The program reads no
// arguments; Qt takes its own from the system. The application object lets
// the image side find Qt's image plugins.
int wmain() {
    int argc = 1;
    char name[] = "quorvel-engine";
    char* argv[] = {name, nullptr};
    QCoreApplication application(argc, argv);
    quorvel::prepare_console();
    return quorvel::run_console(quorvel::read_console_line);
}
