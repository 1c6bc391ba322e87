#include "platform/x11/gsettings.h"

#include "platform/posix/support.h"

#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace quorvel::platform::x11 {

namespace {

using posix::errno_error;

constexpr std::string_view SCHEMA = "org.gnome.desktop.interface";
// A settings backend that cannot reach its service must not hang the program.
constexpr auto TIME_LIMIT = std::chrono::seconds(5);

struct Output {
    int status = -1;
    std::string text;
};

// Runs gsettings with `arguments`, without a shell, and collects what it
// prints; its error output is dropped. With `schema_defaults` it reads
// through GIO's memory backend, which holds no value of the user's, so every
// key reads as its schema (and the distribution's overrides) has it.
Result<Output> run_gsettings(std::vector<std::string> arguments, bool schema_defaults = false) {
    arguments.insert(arguments.begin(), "gsettings");
    std::vector<std::string> variables;
    for (char** variable = environ; *variable; ++variable) {
        if (!schema_defaults || !std::string_view(*variable).starts_with("GSETTINGS_BACKEND=")) variables.emplace_back(*variable);
    }
    if (schema_defaults) variables.emplace_back("GSETTINGS_BACKEND=memory");
    auto envp = posix::argv_of(variables);
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) return errno_error(errno);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    auto argv = posix::argv_of(arguments);
    pid_t child = -1;
    const int started = ::posix_spawnp(&child, "gsettings", &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (started != 0) {
        ::close(out[0]);
        return errno_error(started);
    }
    Output output;
    const auto deadline = std::chrono::steady_clock::now() + TIME_LIMIT;
    std::array<char, 4096> buffer{};
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd ready{out[0], POLLIN, 0};
        if (left.count() <= 0 || ::poll(&ready, 1, static_cast<int>(left.count())) == 0) {
            ::kill(child, SIGKILL);
            break;
        }
        const ssize_t got = ::read(out[0], buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        output.text.append(buffer.data(), static_cast<std::size_t>(got));
    }
    ::close(out[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status)) return errno_error(ETIMEDOUT);
    output.status = WEXITSTATUS(status);
    return output;
}

}  // namespace

std::optional<std::string> gnome_setting(std::string_view key, bool schema_default) {
    auto got = run_gsettings({"get", std::string(SCHEMA), std::string(key)}, schema_default);
    if (!got || got->status != 0) return std::nullopt;
    while (!got->text.empty() && (got->text.back() == '\n' || got->text.back() == '\r')) got->text.pop_back();
    return got->text;
}

std::optional<Error> reset_gnome_setting(std::string_view key) {
    auto done = run_gsettings({"reset", std::string(SCHEMA), std::string(key)});
    if (!done) return done.error();
    if (done->status != 0) return Error{done->status, "gsettings could not reset " + std::string(key), false};
    return std::nullopt;
}

std::optional<Error> set_gnome_setting(std::string_view key, const std::string& value) {
    auto done = run_gsettings({"set", std::string(SCHEMA), std::string(key), value});
    if (!done) return done.error();
    if (done->status != 0) return Error{done->status, "gsettings could not set " + std::string(key), false};
    return std::nullopt;
}

std::string gvariant_text(std::string_view name) {
    std::string text = "'";
    for (const char c : name) {
        if (c == '\'' || c == '\\') text.push_back('\\');
        text.push_back(c);
    }
    return text + "'";
}

std::optional<std::string> gvariant_name(std::string_view text) {
    if (text.size() < 2 || text.front() != '\'' || text.back() != '\'') return std::nullopt;
    const auto name = text.substr(1, text.size() - 2);
    if (name.find_first_of("'\\") != std::string_view::npos) return std::nullopt;
    return std::string(name);
}

}  // namespace quorvel::platform::x11
