#include "engine/console/commands.h"
#include "engine/console/console.h"
#include "engine/console/console_input.h"

#include <iostream>

// wmain, so nothing passes through the ANSI code page. Without arguments the
// menu; with them, one command, each argument a path as UTF-16 hands it.
int wmain(int argc, wchar_t** argv) {
    quorvel::prepare_console();
    if (argc <= 1) return quorvel::run_console(quorvel::read_console_line);
    std::vector<std::filesystem::path> arguments(argv + 1, argv + argc);
    quorvel::StandardOutputSink out;
    return quorvel::run_command(arguments, out, std::cerr);
}
