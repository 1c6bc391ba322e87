#pragma once

// What the program was started with, sorted once at start-up: the options Qt
// takes for itself (a platform, a style, a display), which every new run of
// the program gets again, and the program's own arguments (a cursor pack to
// open, as a file manager's "Open with" passes it), which belong to this run
// alone. A restart or an elevated relaunch that passed those on would open
// the pack again every time.

#include <string>
#include <vector>

namespace quorvel {

struct StartArguments {
    // Both as the system holds them: on Linux the bytes given, on Windows
    // UTF-8 from the wide command line. Neither holds the program's path.
    std::vector<std::string> qt_options;
    std::vector<std::string> own;
};

// `before` is main's argv as it came, `argc` and `argv` what the QApplication
// left of it: Qt only takes entries out, so those left are the same pointers
// (Qt tells them apart the same way). `system` is the argument list as the
// system holds it (platform::process_arguments()); when it does not line up
// with `before` (a test framework took its own options first, or the C
// runtime split the command line otherwise), main's own texts are used.
StartArguments sort_start_arguments(const std::vector<char*>& before, int argc, char** argv,
                                    const std::vector<std::string>& system);

// Kept for the whole run; empty until set.
void keep_start_arguments(StartArguments arguments);
const StartArguments& start_arguments();

}  // namespace quorvel
