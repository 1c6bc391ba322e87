#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace quorvel {

// Writes one progress or error line to the diagnostic stream: the process's
// standard output as it is at this moment (a capture may have redirected it).
void diagnostic(std::string_view line);

// Writes the report of an unexpected error to the standard error stream,
// which is never captured: which operation failed and the error's text.
void report_error(std::string_view operation, std::string_view error);

// A path as UTF-8 text, the form every line shows it in.
std::string path_text(const std::filesystem::path& path);

}  // namespace quorvel
