#include "tests/platform/child_program.h"

#include "platform/utf8.h"

#include <filesystem>

// wmain: the arguments as the system has them, in UTF-16.
int wmain(int argc, wchar_t** argv) {
    std::vector<std::string> arguments;
    for (int i = 0; i < argc; ++i) arguments.push_back(quorvel::platform::utf8_of(std::filesystem::path(argv[i])));
    return run_child_program(arguments);
}
