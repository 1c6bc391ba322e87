// Entry point of the tests that drive the real window on an X desktop: a
// virtual X server with a window manager, a home folder of their own with
// every XDG place inside it, and the QApplication on that display, before
// any test runs. Nothing of the developer's own desktop or settings reaches
// them: libXcursor searches where it was built to, as on a fresh desktop.

#include "app/qt_messages.h"
#include "tests/support/temp_folder.h"
#include "tests/platform/x11/xvfb.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using quorvel::testing::TempFolder;
using quorvel::testing::Xvfb;

// Dialogs get their frames and focus from a window manager, as on a desktop.
class WindowManager {
public:
    WindowManager() {
        pid_ = ::fork();
        if (pid_ == 0) {
            const int null = ::open("/dev/null", O_RDWR);
            ::dup2(null, STDOUT_FILENO);
            ::dup2(null, STDERR_FILENO);
            ::execlp("openbox", "openbox", "--sm-disable", nullptr);
            ::_exit(127);
        }
        // Openbox takes the screen within moments; windows mapped before
        // that would merely go unframed.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    ~WindowManager() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;

private:
    pid_t pid_ = -1;
};

void set_place(const char* name, const std::filesystem::path& value) {
    std::filesystem::create_directories(value);
    ::setenv(name, value.c_str(), 1);
}

int run_on_a_desktop(int argc, char** argv) {
    TempFolder home;
    set_place("HOME", home.path());
    set_place("XDG_DATA_HOME", home / ".local/share");
    set_place("XDG_CONFIG_HOME", home / ".config");
    set_place("XDG_STATE_HOME", home / ".local/state");
    set_place("XDG_CACHE_HOME", home / ".cache");
    set_place("XDG_RUNTIME_DIR", home / "runtime");
    std::filesystem::permissions(home / "runtime", std::filesystem::perms::owner_all);
    // No compositor, session manager or bus of the developer's is reached.
    for (const char* variable : {"XCURSOR_PATH", "XCURSOR_THEME", "XCURSOR_SIZE", "QUORVEL_DESKTOP", "XDG_CURRENT_DESKTOP",
                                 "KDE_FULL_SESSION", "DBUS_SESSION_BUS_ADDRESS", "WAYLAND_DISPLAY", "SWAYSOCK", "I3SOCK",
                                 "HYPRLAND_INSTANCE_SIGNATURE"}) {
        ::unsetenv(variable);
    }
    ::setenv("GSETTINGS_BACKEND", "keyfile", 1);
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);

    Xvfb server("1366x768x24");
    if (server.name().empty()) return 1;
    ::setenv("DISPLAY", server.name().c_str(), 1);
    WindowManager window_manager;

    quorvel::quiet_shadow_property_warnings();
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // ctest lists the tests first; that needs no desktop.
    if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
    const int result = run_on_a_desktop(argc, argv);
    // The program's desktop backend keeps its display connection for the
    // life of the process and closes it on the way out; the server is gone
    // by then, and Xlib would end the process with an error of its own.
    std::_Exit(result);
}
