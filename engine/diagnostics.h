#pragma once

#include "platform/error.h"

#include <exception>
#include <filesystem>
#include <sstream>
#include <streambuf>
#include <string>
#include <string_view>

namespace quorvel {

// Writes one progress or error line to the diagnostic stream: the process's
// standard output as it is at this moment (a capture may have redirected it).
void diagnostic(std::string_view line);

// Where an operation writes its progress and error lines. Operations take the
// sink they write to, so the console prints the lines and the window records
// them for its messages, without redirecting a process-wide stream.
class DiagnosticSink {
public:
    virtual ~DiagnosticSink() = default;
    virtual void line(std::string_view text) = 0;
};

// The console's sink: every line to standard output, as diagnostic() writes it.
class StandardOutputSink final : public DiagnosticSink {
public:
    void line(std::string_view text) override { diagnostic(text); }
};

// A sink that keeps the lines, for a caller that shows them word for word.
class RecordingSink final : public DiagnosticSink {
public:
    void line(std::string_view text) override { text_.append(text).push_back('\n'); }
    // Every line recorded so far, each ended by a line feed.
    const std::string& text() const { return text_; }

private:
    std::string text_;
};

// Redirects the diagnostic stream into memory for its lifetime, so a caller
// can show the engine's reasons for a failure. Standard error is untouched.
class DiagnosticCapture {
public:
    DiagnosticCapture();
    ~DiagnosticCapture();
    DiagnosticCapture(const DiagnosticCapture&) = delete;
    DiagnosticCapture& operator=(const DiagnosticCapture&) = delete;

    // Everything written since the capture began, line feeds included.
    std::string text() const { return buffer_.str(); }

private:
    std::ostringstream buffer_;
    std::streambuf* previous_;
};

// Writes the report of an unexpected error to the standard error stream,
// which is never captured: which operation failed and the error's text.
void report_error(std::string_view operation, std::string_view error);

// An exception's text as a person can read it: what it says, except where
// the C++ library says no more than the exception's name ("std::bad_alloc")
// or the function that threw ("vector::_M_default_append").
std::string exception_text(const std::exception& error);

// A system error as every line shows it: "[错误码 <code>] <system's text>".
std::string error_text(const platform::Error& error);

// A path as UTF-8 text, the form every line shows it in.
std::string path_text(const std::filesystem::path& path);

}  // namespace quorvel
