#pragma once

// The engine's console front end: a menu of three operations, one of which
// runs with values typed at prompts. Output goes to standard output.

#include <functional>
#include <optional>
#include <string>

namespace quorvel {

// One line typed at a prompt, without its line end; nothing at end of input.
using LineReader = std::function<std::optional<std::string>()>;

// Runs the menu once; the process's exit status: 0 when the end is reached
// (whether the operation worked or not), 1 after a rejected hot-spot entry
// or the end of input at a prompt (but the last, the multi-size question,
// whose end of input means no).
int run_console(const LineReader& read_line);

}  // namespace quorvel
