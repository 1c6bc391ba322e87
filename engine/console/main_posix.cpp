#include "engine/console/console.h"
#include "engine/console/console_input.h"

#include <QCoreApplication>

// The application object lets the image side find Qt's image plugins. The
// program reads no arguments.
int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    quorvel::prepare_console();
    return quorvel::run_console(quorvel::read_console_line);
}
