#include "engine/console/console.h"
#include "engine/console/console_input.h"

// wmain, so nothing passes through the ANSI code page. The program reads no
// arguments.
int wmain() {
    quorvel::prepare_console();
    return quorvel::run_console(quorvel::read_console_line);
}
