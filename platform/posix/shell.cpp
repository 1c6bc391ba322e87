// Elevation, shortcuts and the shell's icon cache on the simulated desktop.

#include "platform/posix/desktop.h"
#include "platform/native_platform.h"
#include "platform/posix/support.h"

namespace quorvel::platform {

using namespace posix;

namespace {

Error no_shell_links() {
    return windows_error(WINDOWS_ERROR_NOT_SUPPORTED,
                         "此桌面没有 Windows 的外壳链接组件 (IShellLinkW)，.lnk 快捷方式的图标只能在 Windows 上更改");
}

}  // namespace

// Nothing on a Linux desktop needs administrator rights to change its own
// pointer, so every process counts as elevated.
bool NativePlatform::is_elevated() { return true; }

// Already elevated, so an elevated start is an ordinary one; the arguments
// arrive as they are.
std::optional<Error> NativePlatform::start_elevated(const std::filesystem::path& executable,
                                                   const std::vector<std::string>& arguments) {
    std::vector<std::string> argv{executable.string()};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return start_detached(executable.string(), argv);
}

// Linux file managers keep no icon cache of the Windows shell's kind, and
// there is no ie4uinit.exe to run.
bool NativePlatform::has_shell_icon_cache() { return false; }

std::optional<Error> NativePlatform::shortcut_facility() { return no_shell_links(); }

std::optional<Error> NativePlatform::set_shortcut_icon(const std::filesystem::path&, const std::filesystem::path&,
                                                      int) {
    return no_shell_links();
}

}  // namespace quorvel::platform
