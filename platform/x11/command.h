#pragma once

// Running the desktop's own tools (gsettings, swaymsg, systemctl and the
// like): without a shell, with the arguments as given, and within a time
// limit, so a tool that cannot reach its service never hangs the program.

#include "platform/error.h"

#include <chrono>
#include <string>
#include <vector>

namespace quorvel::platform::x11 {

struct CommandOutput {
    int status = -1;
    std::string text;  // what it printed; its error output is dropped
};

inline constexpr auto TOOL_TIME_LIMIT = std::chrono::seconds(5);

// Runs `arguments` (the program, looked up in PATH, first) with this
// process's environment, `environment` added over it ("NAME=value"), and
// collects what it prints; an error when it could not start or was killed
// at the limit.
Result<CommandOutput> run_tool(std::vector<std::string> arguments, const std::vector<std::string>& environment = {},
                               std::chrono::milliseconds limit = TOOL_TIME_LIMIT);

// Whether `program` is an executable file in PATH.
bool tool_installed(const std::string& program);

}  // namespace quorvel::platform::x11
