#include "engine/console/console_input.h"

#include <iostream>

namespace quorvel {

// The terminal already speaks UTF-8.
void prepare_console() {}

std::optional<std::string> read_console_line() {
    std::string line;
    if (!std::getline(std::cin, line)) return std::nullopt;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

}  // namespace quorvel
