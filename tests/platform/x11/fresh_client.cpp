/*
 * Starts a separate cursor client and turns its printed output into pointer images. Both public
 * functions go through run_client, which builds the child's environment, collects its output and
 * judges its exit status, and then through parse. The environment is copied at the time of the
 * call, so what the fixture set in SetUp reaches the child. A cursor that is not found is an
 * ordinary empty result, while a client that fails to run also fails the test.
 */
#include "tests/platform/x11/fresh_client.h"

#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sstream>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace quorvel::testing {

namespace {

// What the client prints; nothing when it finds no such cursor.
std::optional<std::string> run_client(std::vector<std::string> arguments,
                                      const std::vector<std::pair<std::string, std::string>>& extra) {
    std::vector<std::string> variables;
    for (char** variable = environ; *variable; ++variable) {
        // XCURSOR_ variables set in the test process are dropped, so the child sees only those
        // passed in `extra`.
        if (!std::string_view(*variable).starts_with("XCURSOR_")) variables.emplace_back(*variable);
    }
    for (const auto& [key, value] : extra) variables.push_back(key + "=" + value);
    std::vector<char*> envp;
    for (auto& variable : variables) envp.push_back(variable.data());
    envp.push_back(nullptr);
    arguments.insert(arguments.begin(), CURSOR_CLIENT);
    std::vector<char*> argv;
    for (auto& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);

    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "no pipe for the cursor client";
        return std::nullopt;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Both pipe ends close on exec, but the copy made on stdout does not carry that flag and stays
    // open in the child.
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    pid_t child = -1;
    const int started = ::posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    std::string text;
    char buffer[4096];
    // End of file arrives because the parent's write end is closed above. Reading comes before
    // waitpid, since a child whose output overfills the pipe would block and not exit.
    for (ssize_t got; started == 0 && (got = ::read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(got));
    ::close(out[0]);
    int status = 0;
    // Exit status 0 means images were printed and 1 that no cursor was found; a higher status or
    // death by signal is a failure.
    if (started != 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) > 1) {
        ADD_FAILURE() << "the cursor client did not run";
        return std::nullopt;
    }
    if (WEXITSTATUS(status) == 1) return std::nullopt;
    return text;
}

std::vector<ClientImage> parse(const std::string& text, const std::string& name) {
    std::vector<ClientImage> images;
    std::istringstream in(text);
    ClientImage next;
    // Each image is five decimal numbers and then width * height hexadecimal pixels. std::dec
    // undoes the std::hex of the image before, or a width of 32 would be read as 50.
    while (in >> std::dec >> next.image.width >> next.image.height >> next.image.hot_x >> next.image.hot_y >> next.delay_ms) {
        next.image.name = name;
        in >> std::hex;
        next.image.argb.resize(static_cast<std::size_t>(next.image.width) * static_cast<std::size_t>(next.image.height));
        for (std::uint32_t& pixel : next.image.argb) in >> pixel;
        images.push_back(std::move(next));
        next = {};
    }
    return images;
}

}  // namespace

std::optional<PointerImage> fresh_client_cursor(const std::string& name,
                                                const std::vector<std::pair<std::string, std::string>>& extra) {
    const auto text = run_client({name}, extra);
    if (!text) return std::nullopt;
    auto images = parse(*text, name);
    if (images.empty()) {
        ADD_FAILURE() << "the cursor client printed no image";
        return std::nullopt;
    }
    return std::move(images.front().image);
}

std::vector<ClientImage> fresh_client_images(const std::string& name, const std::string& theme, int size) {
    const auto text = run_client({name, theme, std::to_string(size)}, {});
    return text ? parse(*text, name) : std::vector<ClientImage>{};
}

}  // namespace quorvel::testing
