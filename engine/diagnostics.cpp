#include "engine/diagnostics.h"

#include <iostream>
#include <string>

namespace quorvel {

void diagnostic(std::string_view line) {
    // One write of the whole line, flushed, so lines of a crashing run survive.
    std::string text(line);
    text.push_back('\n');
    std::cout << text << std::flush;
}

}  // namespace quorvel
