#pragma once

// The console program's terminal: set up so Chinese text shows and typed
// non-ASCII paths arrive intact, and read one line at a time as UTF-8.

#include <optional>
#include <string>

namespace quorvel {

void prepare_console();

// The next line of standard input without its line end (LF or CR LF);
// nothing at end of input.
std::optional<std::string> read_console_line();

}  // namespace quorvel
