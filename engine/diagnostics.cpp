#include "engine/diagnostics.h"

#include <iostream>

namespace quorvel {

void diagnostic(std::string_view line) {
    // One write of the whole line, flushed, so lines of a crashing run survive.
    std::string text(line);
    text.push_back('\n');
    std::cout << text << std::flush;
}

DiagnosticCapture::DiagnosticCapture() : previous_(std::cout.rdbuf(buffer_.rdbuf())) {}

DiagnosticCapture::~DiagnosticCapture() { std::cout.rdbuf(previous_); }

}  // namespace quorvel
