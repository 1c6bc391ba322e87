#include "tests/x11/fresh_client.h"

#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sstream>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace quorvel::testing {

std::optional<PointerImage> fresh_client_cursor(const std::string& name,
                                                const std::vector<std::pair<std::string, std::string>>& extra) {
    std::vector<std::string> variables;
    for (char** variable = environ; *variable; ++variable) {
        if (!std::string_view(*variable).starts_with("XCURSOR_")) variables.emplace_back(*variable);
    }
    for (const auto& [key, value] : extra) variables.push_back(key + "=" + value);
    std::vector<char*> envp;
    for (auto& variable : variables) envp.push_back(variable.data());
    envp.push_back(nullptr);
    std::string program = CURSOR_CLIENT;
    std::string argument = name;
    char* argv[] = {program.data(), argument.data(), nullptr};

    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "no pipe for the cursor client";
        return std::nullopt;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    pid_t child = -1;
    const int started = ::posix_spawn(&child, program.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t got; started == 0 && (got = ::read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(got));
    ::close(out[0]);
    int status = 0;
    if (started != 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) > 1) {
        ADD_FAILURE() << "the cursor client did not run";
        return std::nullopt;
    }
    if (WEXITSTATUS(status) == 1) return std::nullopt;
    std::istringstream in(text);
    PointerImage image;
    in >> image.width >> image.height >> image.hot_x >> image.hot_y >> std::hex;
    for (std::uint32_t pixel; in >> pixel;) image.argb.push_back(pixel);
    image.name = name;
    return image;
}

}  // namespace quorvel::testing
