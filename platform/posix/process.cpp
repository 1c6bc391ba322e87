// Running a program through the command interpreter with a time limit.

#include "platform/native_platform.h"
#include "platform/posix/support.h"

#include <cerrno>
#include <fstream>
#include <csignal>
#include <sys/wait.h>
#include <thread>

namespace quorvel::platform {

using namespace posix;

Result<int> NativePlatform::run_command(const std::string& program, const std::vector<std::string>& arguments,
                                       std::chrono::milliseconds limit) {
    // The interpreter gets the program and its arguments as positional
    // parameters, which it runs as they are; it never parses them as text.
    std::vector<std::string> argv{"sh", "-c", "exec \"$0\" \"$@\"", program};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    const auto child = spawn("/bin/sh", argv);
    if (!child) return child.error();

    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        int status = 0;
        const pid_t done = ::waitpid(*child, &status, WNOHANG);
        if (done == *child) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        if (done < 0 && errno != EINTR) return errno_error(errno);
        if (std::chrono::steady_clock::now() >= deadline) {
            // The whole process group: the interpreter and whatever it started.
            ::kill(-*child, SIGKILL);
            ::waitpid(*child, &status, 0);
            return errno_error(ETIMEDOUT);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

std::vector<std::string> process_arguments() {
    // The kernel keeps the list as it was given, each argument ended by a NUL.
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    std::vector<std::string> arguments;
    for (std::string argument; std::getline(in, argument, '\0');) arguments.push_back(argument);
    return arguments;
}

}  // namespace quorvel::platform
