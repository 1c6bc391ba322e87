#include "engine/console/console.h"
#include "engine/console/console_input.h"

// The program reads no arguments.
int main() {
    quorvel::prepare_console();
    return quorvel::run_console(quorvel::read_console_line);
}
