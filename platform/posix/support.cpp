// errno errors, and starting programs without a shell with a failed start
// reported as an error. A program name without a slash is looked up in PATH.

#include "platform/native_platform.h"
#include "platform/posix/support.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quorvel::platform::posix {

namespace {

// The pipe's write end is closed by a successful exec; a failed one sends its
// errno through it, so the parent learns either way.
[[noreturn]] void exec_or_report(int report, const std::string& executable, const std::vector<std::string>& arguments) {
    auto copy = arguments;
    auto argv = argv_of(copy);
    ::execvp(executable.c_str(), argv.data());
    const int code = errno;
    (void)!::write(report, &code, sizeof(code));
    ::_exit(127);
}

// Waits until every write end is closed; the errno a failed exec sent, if any.
std::optional<Error> read_report(int report) {
    int code = 0;
    ssize_t got;
    do {
        got = ::read(report, &code, sizeof(code));
    } while (got < 0 && errno == EINTR);
    ::close(report);
    if (got == sizeof(code)) return errno_error(code);
    return std::nullopt;
}

}  // namespace

Error errno_error(int code) {
    return Error{code, std::strerror(code), kind_of(std::error_code(code, std::generic_category()))};
}

std::vector<char*> argv_of(std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (auto& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    return argv;
}

Result<int> spawn(const std::string& executable, const std::vector<std::string>& arguments) {
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) return errno_error(errno);
    const pid_t child = ::fork();
    if (child == 0) {
        ::setpgid(0, 0);
        exec_or_report(report[1], executable, arguments);
    }
    const int fork_errno = errno;
    ::close(report[1]);
    if (child < 0) {
        ::close(report[0]);
        return errno_error(fork_errno);
    }
    // Set from both sides, so the group exists whichever runs first.
    ::setpgid(child, child);
    if (auto failed = read_report(report[0])) {
        ::waitpid(child, nullptr, 0);
        return *failed;
    }
    return static_cast<int>(child);
}

std::optional<Error> start_detached(const std::string& executable, const std::vector<std::string>& arguments) {
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) return errno_error(errno);
    // The intermediate child exits at once and is reaped here; the program is
    // adopted by init, so no zombie is left behind.
    const pid_t intermediate = ::fork();
    if (intermediate == 0) {
        ::setsid();
        const pid_t child = ::fork();
        if (child == 0) exec_or_report(report[1], executable, arguments);
        if (child < 0) {
            const int code = errno;
            (void)!::write(report[1], &code, sizeof(code));
        }
        ::_exit(0);
    }
    const int fork_errno = errno;
    ::close(report[1]);
    if (intermediate < 0) {
        ::close(report[0]);
        return errno_error(fork_errno);
    }
    ::waitpid(intermediate, nullptr, 0);
    return read_report(report[0]);
}

std::filesystem::path base_folder(const char* variable, const std::filesystem::path& under_home) {
    const char* value = std::getenv(variable);
    if (value && std::filesystem::path(value).is_absolute()) return value;
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home && *home ? home : "/") / under_home;
}

}  // namespace quorvel::platform::posix
