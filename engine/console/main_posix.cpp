#include "engine/console/commands.h"
#include "engine/console/console.h"
#include "engine/console/console_input.h"

#include <iostream>

// Without arguments the menu; with them, one command. An argument is taken
// as the bytes it is, so a path in any encoding reaches its file.
int main(int argc, char** argv) {
    quorvel::prepare_console();
    if (argc <= 1) return quorvel::run_console(quorvel::read_console_line);
    std::vector<std::filesystem::path> arguments(argv + 1, argv + argc);
    quorvel::StandardOutputSink out;
    return quorvel::run_command(arguments, out, std::cerr);
}
