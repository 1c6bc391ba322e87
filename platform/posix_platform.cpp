// The POSIX stand-in: behaves as a small simulated Windows desktop so every
// step of the program builds, runs and can be tried on Linux.

#include "platform/platform.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/wait.h>
#include <unistd.h>

namespace quorvel::platform {

namespace {

Error errno_error(int code) {
    return Error{code, std::strerror(code), code == EACCES || code == EPERM || code == EROFS};
}

std::vector<char*> argv_of(std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (auto& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    return argv;
}

class PosixPlatform final : public Platform {
public:
    std::filesystem::path executable_path() override {
        std::error_code ignored;
        return std::filesystem::read_symlink("/proc/self/exe", ignored);
    }

    std::filesystem::path temp_dir() override {
        std::error_code ignored;
        auto dir = std::filesystem::temp_directory_path(ignored);
        return dir.empty() ? std::filesystem::path("/tmp") : dir;
    }

    std::filesystem::path home_dir() override {
        const char* home = std::getenv("HOME");
        return home && *home ? std::filesystem::path(home) : std::filesystem::path("/");
    }

    std::optional<std::string> environment_variable(const std::string& name) override {
        const char* value = std::getenv(name.c_str());
        if (!value) return std::nullopt;
        return std::string(value);
    }

    void open_folder(const std::filesystem::path& folder) override {
        // The folder goes to xdg-open as one argument, never through a shell.
        // A double fork detaches it: the intermediate child exits at once and
        // is reaped here, the file manager's launcher is adopted by init.
        std::vector<std::string> arguments{"xdg-open", folder.string()};
        auto argv = argv_of(arguments);
        const pid_t intermediate = ::fork();
        if (intermediate == 0) {
            if (::fork() == 0) {
                ::execvp("xdg-open", argv.data());
                ::_exit(127);
            }
            ::_exit(0);
        }
        if (intermediate > 0) {
            int status = 0;
            ::waitpid(intermediate, &status, 0);
        }
    }

    Error replace_process(const std::filesystem::path& executable,
                          const std::vector<std::string>& arguments) override {
        auto copy = arguments;
        auto argv = argv_of(copy);
        ::execv(executable.c_str(), argv.data());
        return errno_error(errno);
    }

};

}  // namespace

Platform& native() {
    static PosixPlatform instance;
    return instance;
}

}  // namespace quorvel::platform
