#include "platform/native_platform.h"
#include "platform/posix/support.h"

#include <cerrno>
#include <cstdlib>
#include <unistd.h>

namespace quorvel::platform {

using namespace posix;

std::filesystem::path NativePlatform::executable_path() {
    std::error_code ignored;
    return std::filesystem::read_symlink("/proc/self/exe", ignored);
}

std::filesystem::path NativePlatform::temp_dir() {
    std::error_code ignored;
    auto dir = std::filesystem::temp_directory_path(ignored);
    if (dir.empty()) return "/tmp";
    // TMPDIR may end in a separator; the folder is named, and shown, without it.
    while (!dir.has_filename() && dir.has_relative_path()) dir = dir.parent_path();
    return dir;
}

bool NativePlatform::temp_dir_is_shared() { return true; }

std::filesystem::path NativePlatform::home_dir() {
    const char* home = std::getenv("HOME");
    return home && *home ? std::filesystem::path(home) : std::filesystem::path("/");
}

std::filesystem::path NativePlatform::user_data_dir() {
    return base_folder("XDG_DATA_HOME", std::filesystem::path(".local") / "share") / "quorvel";
}

std::optional<std::string> NativePlatform::environment_variable(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    if (!value) return std::nullopt;
    return std::string(value);
}

// Where libXcursor and the desktops look: ~/.icons, the user's data folder,
// then the system's.
std::vector<std::filesystem::path> NativePlatform::cursor_theme_folders() {
    return {home_dir() / ".icons", base_folder("XDG_DATA_HOME", std::filesystem::path(".local") / "share") / "icons",
            "/usr/share/icons"};
}

void NativePlatform::open_folder(const std::filesystem::path& folder) {
    // The folder goes to xdg-open as one argument, never through a shell.
    // Nothing to report if it fails: the caller has already checked the folder.
    (void)start_detached("xdg-open", {"xdg-open", folder.string()});
}

Error NativePlatform::replace_process(const std::filesystem::path& executable,
                                     const std::vector<std::string>& arguments) {
    auto copy = arguments;
    auto argv = argv_of(copy);
    ::execv(executable.c_str(), argv.data());
    return errno_error(errno);
}

}  // namespace quorvel::platform
