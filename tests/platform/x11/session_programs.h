#pragma once

// The programs of a test's own session (compositors, a bus, its monitor),
// started and ended by the test, and waiting for what they do.

#include <chrono>
#include <filesystem>
#include <string>
#include <sys/types.h>
#include <thread>
#include <vector>

namespace quorvel::testing {

// A program of the test's session, its output in `log`, ended with its
// whole process group.
class Program {
public:
    Program(std::vector<std::string> arguments, const std::filesystem::path& log);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

private:
    pid_t pid_ = -1;
};

// Whether `program` is found in PATH.
bool installed(const std::string& program);

// Waits up to five seconds for `ready`.
template <typename Condition>
bool eventually(Condition ready) {
    for (int i = 0; i < 500; ++i) {
        if (ready()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

}  // namespace quorvel::testing
