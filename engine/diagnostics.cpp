#include "engine/diagnostics.h"

#include "platform/utf8.h"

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

void report_error(std::string_view operation, std::string_view error) {
    std::string text = "quorvel: error in ";
    text.append(operation).append(": ").append(error).push_back('\n');
    std::cerr << text << std::flush;
}

std::string path_text(const std::filesystem::path& path) { return platform::utf8_of(path); }

std::string error_text(const platform::Error& error) {
    return "[错误码 " + std::to_string(error.code) + "] " + error.message;
}

}  // namespace quorvel
