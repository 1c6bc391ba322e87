#include "engine/diagnostics.h"

#include "platform/utf8.h"

#include <iostream>
#include <new>
#include <stdexcept>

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

std::string exception_text(const std::exception& error) {
    if (dynamic_cast<const std::bad_alloc*>(&error)) return "内存不足，无法完成这一步";
    // A container asked to grow past what it can hold: the text names only
    // the library's own function.
    if (dynamic_cast<const std::length_error*>(&error)) return "数据过大，无法完成这一步";
    const std::string text = error.what();
    if (text.empty() || text.starts_with("std::")) return "程序内部错误";
    return text;
}

std::string path_text(const std::filesystem::path& path) { return platform::utf8_of(path); }

std::string error_text(const platform::Error& error) {
    return "[错误码 " + std::to_string(error.code) + "] " + error.message;
}

}  // namespace quorvel
