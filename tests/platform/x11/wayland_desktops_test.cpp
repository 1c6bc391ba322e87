// The theme beyond the X display, on real compositors and a session bus of
// each test's own: sway's seat, weston's weston.ini, KDE Plasma's signal and
// tool, GTK's settings and the D-Bus activation environment, each put back.

#include "tests/platform/x11/desktop_fixture.h"
#include "tests/platform/x11/session_programs.h"

#include "engine/cursor_kinds.h"
#include "engine/cursor_scheme.h"

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvel::testing {
namespace {

namespace fs = std::filesystem;

bool contains(const fs::path& file, const std::string& text) { return text_of(file).find(text) != std::string::npos; }

std::size_t count_of(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

class WaylandDesktopTest : public DesktopTest {
protected:
    fs::path runtime() const { return home() / "runtime"; }
    fs::path config() const { return home() / ".config"; }

    void apply() { ASSERT_TRUE(set_permanent_cursor(write_cur("arrow.cur", marked_image(24, {9, 8, 7, 255}), 1, 1), OCR_NORMAL)); }
    std::string note() { return platform::os().cursor_change_note().value_or(""); }

    // weston on its headless backend, found as this user's running weston.
    std::unique_ptr<Program> start_weston() {
        auto weston = std::make_unique<Program>(
            std::vector<std::string>{"weston", "--backend=headless-backend.so", "--socket=wayland-test", "--idle-time=0"},
            runtime() / "weston.log");
        EXPECT_TRUE(eventually([&] { return fs::exists(runtime() / "wayland-test"); })) << text_of(runtime() / "weston.log");
        return weston;
    }
};

TEST_F(WaylandDesktopTest, WestonIniTakesTheThemeForWestonsNextStartAndGetsBackByteForByte) {
    if (!installed("weston")) GTEST_SKIP() << "weston is not installed (scripts/install-deps.sh test installs it)";
    const std::string ini_before = "[core]\nidle-time=0\n\n[shell]\nbackground-color=0xff002244\n";
    write_text(config() / "weston.ini", ini_before);
    const auto weston = start_weston();

    apply();
    EXPECT_EQ(text_of(config() / "weston.ini"),
              "[core]\nidle-time=0\n\n[shell]\nbackground-color=0xff002244\ncursor-theme=Quorvel\ncursor-size=24\n");
    // A bare compositor: GTK programs read their theme from settings.ini.
    for (const char* gtk : {"gtk-3.0", "gtk-4.0"}) {
        EXPECT_EQ(text_of(config() / gtk / "settings.ini"), "[Settings]\ngtk-cursor-theme-name=Quorvel\ngtk-cursor-theme-size=24\n");
    }
    EXPECT_NE(note().find("weston"), std::string::npos) << note();
    EXPECT_NE(note().find("weston 只在启动时读取 weston.ini"), std::string::npos) << note();

    ASSERT_TRUE(restore_permanent_cursor());
    EXPECT_EQ(text_of(config() / "weston.ini"), ini_before);
    EXPECT_FALSE(fs::exists(config() / "gtk-3.0"));
    EXPECT_FALSE(fs::exists(config() / "gtk-4.0"));
    // The way back says what it put back, and that weston shows it only
    // when it starts again.
    EXPECT_NE(note().find("找到的桌面：X11、weston\n已恢复：X 显示的指针主题、gtk-3.0/settings.ini、gtk-4.0/settings.ini、weston.ini\n"
                          "重新启动后才采用：weston 自身的指针"),
              std::string::npos)
        << note();
}

TEST_F(WaylandDesktopTest, ApplyAndRestoreLeaveNoFolderInAHomeThatHadNone) {
    if (!installed("weston")) GTEST_SKIP() << "weston is not installed (scripts/install-deps.sh test installs it)";
    const auto weston = start_weston();
    const auto cursor = write_cur("arrow.cur", marked_image(24, {9, 8, 7, 255}), 1, 1);
    const auto before = snapshot(home());

    ASSERT_TRUE(set_permanent_cursor(cursor, OCR_NORMAL));
    EXPECT_TRUE(fs::exists(home() / ".icons/Quorvel"));
    EXPECT_TRUE(fs::exists(config() / "weston.ini"));
    ASSERT_TRUE(restore_permanent_cursor());
    // Beside the program's own records (the state folder) only what the
    // test's GNOME settings backend keeps stays: GIO's keyfile.
    const auto outside = [&](std::set<std::pair<std::string, std::string>> entries) {
        std::erase_if(entries, [&](const auto& entry) {
            const fs::path path = entry.first;
            return path == config() || path.string().starts_with((config() / "glib-2.0").string()) ||
                   path.string().starts_with((home() / ".local").string()) || path.string().starts_with(runtime().string());
        });
        return entries;
    };
    EXPECT_EQ(outside(snapshot(home())), outside(before));
}

TEST_F(WaylandDesktopTest, ASettingsPlaceThatIsNoFileIsLeftAloneAndReported) {
    if (!installed("weston")) GTEST_SKIP() << "weston is not installed (scripts/install-deps.sh test installs it)";
    fs::create_directories(config() / "gtk-3.0");
    ASSERT_EQ(::mkfifo((config() / "gtk-3.0/settings.ini").c_str(), 0600), 0);
    const auto weston = start_weston();

    apply();  // would hang on reading the FIFO
    EXPECT_TRUE(fs::is_fifo(config() / "gtk-3.0/settings.ini"));
    EXPECT_NE(note().find("未能设置：gtk-3.0/settings.ini"), std::string::npos) << note();
    ASSERT_TRUE(restore_permanent_cursor());
    EXPECT_TRUE(fs::is_fifo(config() / "gtk-3.0/settings.ini"));
}

// sway refuses to run as root; the test's sway then runs as nobody, with a
// runtime folder of that user's.
TEST_F(WaylandDesktopTest, SwaysSeatTakesTheThemeAndGetsTheOneFromBeforeWhateverItsName) {
    if (!installed("sway") || !installed("swaymsg")) GTEST_SKIP() << "sway is not installed (scripts/install-deps.sh test installs it)";
    char pattern[] = "/tmp/quorvel-sway-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const fs::path sway_runtime = pattern;
    write_text(sway_runtime / "config", "output HEADLESS-1 resolution 640x480\nxwayland disable\n");
    std::vector<std::string> command{"env", "-u", "DISPLAY", "HOME=" + sway_runtime.string(), "XDG_RUNTIME_DIR=" + sway_runtime.string(),
                                     "WLR_BACKENDS=headless", "WLR_LIBINPUT_NO_DEVICES=1"};
    if (::getuid() == 0) {
        ASSERT_EQ(::chown(sway_runtime.c_str(), 65534, 65534), 0);
        command.insert(command.end(), {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"});
    }
    command.insert(command.end(), {"sway", "-d", "-c", (sway_runtime / "config").string()});
    {
        const Program sway(command, runtime() / "sway.log");
        fs::path socket;
        ASSERT_TRUE(eventually([&] {
            std::error_code error;
            for (const auto& entry : fs::directory_iterator(sway_runtime, error)) {
                if (entry.path().filename().string().starts_with("sway-ipc.")) socket = entry.path();
            }
            return !socket.empty();
        })) << text_of(runtime() / "sway.log");
        ::setenv("SWAYSOCK", socket.c_str(), 1);
        // sway's debug log has the arguments it made of each command; one it
        // cannot parse (a theme name cut at its spaces) fails swaymsg, and the
        // report says so.
        const auto sway_took = [&](const std::string& arguments, std::size_t times) {
            const std::string line = "Subcommand: xcursor_theme " + arguments + " 24\n";
            return eventually([&] { return count_of(text_of(runtime() / "sway.log"), line) == times; });
        };

        // The theme the session exported before, which the way back gives
        // the seat again, and how sway's log shows it. Outside quotes, sway
        // would run the command after a ";".
        const auto planted = sway_runtime / "planted";
        const std::string command_in_name = "x;exec touch " + planted.string();
        const std::pair<std::string, std::string> befores[] = {{"redglass", "redglass"},
                                                               {"Breeze Light", "Breeze Light"},
                                                               {R"(a "quoted" \ name)", R"(a \"quoted\" \\ name)"},
                                                               {command_in_name, command_in_name}};
        std::size_t applied = 0;
        for (const auto& [before, logged] : befores) {
            SCOPED_TRACE(before);
            ::setenv("XCURSOR_THEME", before.c_str(), 1);
            apply();
            EXPECT_TRUE(sway_took("Quorvel", ++applied)) << text_of(runtime() / "sway.log");
            EXPECT_NE(note().find("sway 的座位指针"), std::string::npos) << note();
            EXPECT_EQ(note().find("未能设置"), std::string::npos) << note();

            ASSERT_TRUE(restore_permanent_cursor());
            EXPECT_TRUE(sway_took(logged, 1)) << text_of(runtime() / "sway.log");
            EXPECT_NE(note().find("已恢复：X 显示的指针主题、sway 的座位指针"), std::string::npos) << note();
            EXPECT_EQ(note().find("未能设置"), std::string::npos) << note();
        }
        EXPECT_FALSE(fs::exists(planted));
    }
    ::unsetenv("SWAYSOCK");
    fs::remove_all(sway_runtime);
}

// A session bus of the test's own, with a monitor writing what it carries.
class KdeSessionTest : public WaylandDesktopTest {
protected:
    void SetUp() override {
        WaylandDesktopTest::SetUp();
        if (!installed("dbus-daemon") || !installed("dbus-monitor")) GTEST_SKIP() << "dbus-daemon or dbus-monitor is missing";
        const std::string address = "unix:path=" + (runtime() / "bus").string();
        bus_ = std::make_unique<Program>(std::vector<std::string>{"dbus-daemon", "--session", "--nofork", "--address=" + address},
                                         runtime() / "bus.log");
        ASSERT_TRUE(eventually([&] { return fs::exists(runtime() / "bus"); })) << text_of(runtime() / "bus.log");
        ::setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
        monitor_ = std::make_unique<Program>(
            std::vector<std::string>{"dbus-monitor", "--address", address, "type='signal',interface='org.kde.KGlobalSettings'",
                                     "type='method_call',member='UpdateActivationEnvironment'"},
            runtime() / "monitor.log");
        ASSERT_TRUE(eventually([&] { return contains(runtime() / "monitor.log", "NameAcquired"); }));
        ::setenv("XDG_CURRENT_DESKTOP", "KDE", 1);
        // Only the tools of the test's choosing: Plasma's own where a test
        // puts its stand-in there.
        tools_ = home() / "tools";
        fs::create_directories(tools_);
        for (const char* tool : {"dbus-send", "dbus-update-activation-environment"}) {
            fs::create_symlink(fs::path("/usr/bin") / tool, tools_ / tool);
        }
        path_before_ = std::getenv("PATH");
        ::setenv("PATH", tools_.c_str(), 1);
    }
    void TearDown() override {
        if (!path_before_.empty()) ::setenv("PATH", path_before_.c_str(), 1);
        monitor_.reset();
        bus_.reset();
        WaylandDesktopTest::TearDown();
    }
    std::string seen() { return text_of(runtime() / "monitor.log"); }

    fs::path tools_;

private:
    std::string path_before_;
    std::unique_ptr<Program> bus_;
    std::unique_ptr<Program> monitor_;
};

TEST_F(KdeSessionTest, PlasmaIsSignalledAsItsCursorSettingsDoAndTheActivationEnvironmentFollows) {
    apply();
    ASSERT_TRUE(eventually([&] { return count_of(seen(), "member=notifyChange") == 1; })) << seen();
    // KGlobalSettings' CursorChanged, with no argument of its own.
    EXPECT_NE(seen().find("path=/KGlobalSettings; interface=org.kde.KGlobalSettings; member=notifyChange\n   int32 5\n   int32 0\n"),
              std::string::npos) << seen();
    EXPECT_NE(seen().find("string \"XCURSOR_THEME\"\n         string \"Quorvel\""), std::string::npos) << seen();
    EXPECT_NE(note().find("KDE Plasma"), std::string::npos) << note();

    ASSERT_TRUE(restore_permanent_cursor());
    EXPECT_TRUE(eventually([&] { return count_of(seen(), "member=notifyChange") == 2; })) << seen();
    EXPECT_TRUE(eventually([&] { return contains(runtime() / "monitor.log", "string \"XCURSOR_THEME\"\n         string \"redglass\""); }))
        << seen();
}

TEST_F(KdeSessionTest, PlasmasOwnToolIsCalledWhereInstalled) {
    // A recording stand-in: the real tool needs a running Plasma.
    write_text(tools_ / "plasma-apply-cursortheme", "#!/bin/sh\necho \"$@\" >> \"" + (home() / "calls").string() + "\"\n");
    fs::permissions(tools_ / "plasma-apply-cursortheme", fs::perms::owner_all);
    write_text(config() / "kcminputrc", "[Mouse]\ncursorTheme=breeze_cursors\n");

    apply();
    EXPECT_EQ(text_of(home() / "calls"), "Quorvel\n");
    ASSERT_TRUE(restore_permanent_cursor());
    EXPECT_EQ(text_of(home() / "calls"), "Quorvel\nbreeze_cursors\n");
    EXPECT_EQ(count_of(seen(), "member=notifyChange"), 0u) << seen();
}

}  // namespace
}  // namespace quorvel::testing
