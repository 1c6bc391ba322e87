#include "platform/x11/command.h"

#include "platform/posix/support.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <spawn.h>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace quorvel::platform::x11 {

namespace {

using posix::errno_error;

// The environment with `added` over it: a name set there replaces this
// process's value.
std::vector<std::string> environment_with(const std::vector<std::string>& added) {
    std::vector<std::string> variables;
    for (char** variable = environ; *variable; ++variable) {
        const std::string_view entry(*variable);
        const auto equals = entry.find('=');
        const auto name = entry.substr(0, equals == std::string_view::npos ? entry.size() : equals + 1);
        bool replaced = false;
        for (const auto& over : added) replaced = replaced || std::string_view(over).starts_with(name);
        if (!replaced) variables.emplace_back(entry);
    }
    variables.insert(variables.end(), added.begin(), added.end());
    return variables;
}

}  // namespace

Result<CommandOutput> run_tool(std::vector<std::string> arguments, const std::vector<std::string>& environment,
                               std::chrono::milliseconds limit) {
    auto variables = environment_with(environment);
    auto envp = posix::argv_of(variables);
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) return errno_error(errno);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // A group of its own, so the limit ends whatever the tool started too.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    auto argv = posix::argv_of(arguments);
    pid_t child = -1;
    const int started = ::posix_spawnp(&child, argv[0], &actions, &attributes, argv.data(), envp.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (started != 0) {
        ::close(out[0]);
        return errno_error(started);
    }
    CommandOutput output;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    std::array<char, 4096> buffer{};
    bool killed = false;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd ready{out[0], POLLIN, 0};
        if (left.count() <= 0 || ::poll(&ready, 1, static_cast<int>(left.count())) == 0) {
            ::kill(-child, SIGKILL);
            killed = true;
            break;
        }
        const ssize_t got = ::read(out[0], buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        output.text.append(buffer.data(), static_cast<std::size_t>(got));
    }
    ::close(out[0]);
    int status = 0;
    // A tool that closed its output and then stalls still meets the limit.
    for (;;) {
        const pid_t done = ::waitpid(child, &status, killed ? 0 : WNOHANG);
        if (done == child) break;
        if (done < 0 && errno != EINTR) return errno_error(errno);
        if (!killed && std::chrono::steady_clock::now() >= deadline) {
            ::kill(-child, SIGKILL);
            killed = true;
        } else if (!killed) {
            ::usleep(5000);
        }
    }
    if (killed) return errno_error(ETIMEDOUT);
    output.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return output;
}

bool tool_installed(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string_view folders = path ? path : "";
    while (!folders.empty()) {
        const auto end = folders.find(':');
        const std::filesystem::path folder(std::string(folders.substr(0, end)));
        folders = end == std::string_view::npos ? std::string_view{} : folders.substr(end + 1);
        if (folder.is_absolute() && ::access((folder / program).c_str(), X_OK) == 0) return true;
    }
    return false;
}

}  // namespace quorvel::platform::x11
