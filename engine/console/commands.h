#pragma once

// The console program's commands, for scripts: one command from the
// program's arguments, run, then the program ends. Without arguments the
// program shows its menu instead (console.h).

#include "engine/diagnostics.h"

#include <filesystem>
#include <iosfwd>
#include <vector>

namespace quorvel {

inline constexpr int COMMAND_DONE = 0;
inline constexpr int COMMAND_FAILED = 1;  // its reason on one line of `errors`
inline constexpr int COMMAND_USAGE = 2;   // the arguments name no command; the usage on `errors`

// `arguments` without the program's own name, as paths: a path argument
// reaches the files as the system handed it over (bytes on Linux, UTF-16 on
// Windows), whatever its encoding. Progress lines go to `out`.
int run_command(const std::vector<std::filesystem::path>& arguments, DiagnosticSink& out, std::ostream& errors);

}  // namespace quorvel
