#include "platform/x11/session_cursor.h"

#include "platform/files.h"
#include "platform/posix/desktop.h"
#include "platform/posix/support.h"
#include "platform/x11/command.h"
#include "platform/x11/settings_text.h"
#include "platform/x11/user_settings.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvel::platform::x11 {

namespace {

namespace fs = std::filesystem;
using Record = posix::Values;

// The record's values: "=" and the value for a setting that was there, "-"
// for one that was not; "made" entries name files and folders made to hold
// a setting, which go again when the way back leaves them empty.
constexpr std::string_view MADE = "made ";
constexpr std::string_view VARIABLES[] = {"XCURSOR_THEME", "XCURSOR_SIZE"};

fs::path record_file() { return posix::scheme_file().parent_path() / "session-cursor-before"; }

std::optional<std::optional<std::string>> kept(const Record& record, std::string_view name) {
    for (const auto& [key, value, type] : record) {
        if (key == name) return value.starts_with('=') ? std::optional(value.substr(1)) : std::nullopt;
    }
    return std::nullopt;
}

void keep(Record& record, const std::string& name, const std::optional<std::string>& value) {
    for (const auto& entry : record) {
        if (entry.name == name) return;
    }
    record.emplace_back(name, value ? "=" + *value : "-");
}

std::optional<std::string> variable(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? std::optional<std::string>(value) : std::nullopt;
}

// The session bus, as the desktop's tools find it; nothing without one, so
// no tool starts a bus of its own.
std::optional<std::string> session_bus() {
    if (auto address = variable("DBUS_SESSION_BUS_ADDRESS")) return address;
    const auto runtime = variable("XDG_RUNTIME_DIR");
    struct stat info {};
    if (!runtime || ::stat((fs::path(*runtime) / "bus").c_str(), &info) != 0 || !S_ISSOCK(info.st_mode)) return std::nullopt;
    return "unix:path=" + (fs::path(*runtime) / "bus").string();
}

// Whether a process of this user runs the program `name`.
std::vector<pid_t> running(std::string_view name) {
    std::vector<pid_t> found;
    std::error_code error;
    for (fs::directory_iterator entry("/proc", error), end; !error && entry != end; entry.increment(error)) {
        const std::string id = entry->path().filename().string();
        if (id.empty() || !std::all_of(id.begin(), id.end(), [](char c) { return c >= '0' && c <= '9'; })) continue;
        struct stat info {};
        if (::stat(entry->path().c_str(), &info) != 0 || info.st_uid != ::getuid()) continue;
        std::string comm;
        std::getline(std::ifstream(entry->path() / "comm"), comm);
        if (comm == name) found.push_back(static_cast<pid_t>(std::stol(id)));
    }
    return found;
}

// An INI file a desktop reads its cursor from.
struct IniPlace {
    std::string label;
    fs::path file;
    std::string_view section;
    std::string_view theme_key;
    std::string_view size_key;
};

// Keeps what `file` and its folder hold before the first change: a file or
// folder made now is named, to go again when the way back empties it.
void keep_made(Record& record, const fs::path& file) {
    std::vector<fs::path> missing;
    std::error_code ignored;
    for (fs::path place = file; !place.empty() && place != place.parent_path() && !fs::exists(place, ignored);
         place = place.parent_path()) {
        missing.push_back(place);
    }
    // The outermost first, so the way back, going backwards, empties inward out.
    for (auto place = missing.rbegin(); place != missing.rend(); ++place) keep(record, std::string(MADE) + place->string(), "");
}

std::string ini_name(const IniPlace& place, std::string_view key) {
    return "ini " + place.file.string() + " [" + std::string(place.section) + "] " + std::string(key);
}

void keep_ini(Record& record, const IniPlace& place) {
    keep_made(record, place.file);
    const std::string text = file_text(place.file).value_or("");
    for (const auto key : {place.theme_key, place.size_key}) keep(record, ini_name(place, key), ini_value(text, place.section, key));
}

// Something at a settings file's place that is no readable settings file
// (a folder, a FIFO, a device, a huge file) is the user's, not replaced.
std::optional<Error> refuse_unreadable(const fs::path& file, const std::optional<std::string>& text) {
    std::error_code error;
    if (text || !fs::exists(fs::symlink_status(file, error))) return std::nullopt;
    return Error{EINVAL, file.string() + " 不是可读的设置文件", false};
}

std::optional<Error> write_ini(const IniPlace& place, const std::optional<std::string>& theme, const std::optional<std::string>& size) {
    const auto before = file_text(place.file);
    if (auto refused = refuse_unreadable(place.file, before)) return refused;
    const std::string text = before.value_or("");
    const std::string after = with_ini_value(with_ini_value(text, place.section, place.theme_key, theme), place.section, place.size_key, size);
    if (before && after == *before) return std::nullopt;
    return write_settings_text(place.file, after);
}

// A program of the session run with fixed arguments; a line for the report
// when it did not do it.
std::optional<std::string> run_quietly(const std::string& label, std::vector<std::string> arguments,
                                       const std::vector<std::string>& environment = {}) {
    auto done = run_tool(std::move(arguments), environment);
    if (!done) return label + ": " + done.error().message;
    if (done->status != 0) return label + ": " + "退出状态 " + std::to_string(done->status);
    return std::nullopt;
}

// What the user's session manager hands to the programs it starts.
std::vector<std::pair<std::string, std::string>> manager_variables() {
    std::vector<std::pair<std::string, std::string>> held;
    if (!tool_installed("systemctl")) return held;
    auto shown = run_tool({"systemctl", "--user", "show-environment"});
    if (!shown || shown->status != 0) return held;
    std::string_view text = shown->text;
    while (!text.empty()) {
        const auto end = text.find('\n');
        const auto line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        for (const auto name : VARIABLES) {
            if (line.starts_with(name) && line.substr(name.size()).starts_with('='))
                held.emplace_back(name, line.substr(name.size() + 1));
        }
    }
    return held;
}

// Everything the session has, found once per change.
struct Session {
    bool kde = kde_present();
    bool sway = variable("SWAYSOCK") && tool_installed("swaymsg");
    bool hyprland = variable("HYPRLAND_INSTANCE_SIGNATURE") && tool_installed("hyprctl");
    std::vector<pid_t> westons = running("weston");
    std::vector<pid_t> xsettingsds = running("xsettingsd");
    std::optional<std::string> bus = session_bus();
    std::vector<std::pair<std::string, std::string>> manager = manager_variables();
};

fs::path config_home() { return posix::base_folder("XDG_CONFIG_HOME", ".config"); }

IniPlace weston_ini() { return {"weston.ini", config_home() / "weston.ini", "shell", "cursor-theme", "cursor-size"}; }

std::vector<IniPlace> gtk_inis() {
    std::vector<IniPlace> places;
    for (const char* version : {"gtk-3.0", "gtk-4.0"}) {
        places.push_back({std::string(version) + "/settings.ini", config_home() / version / "settings.ini", "Settings",
                          "gtk-cursor-theme-name", "gtk-cursor-theme-size"});
    }
    return places;
}

// The INI places this session reads: weston's where it runs or the user
// has one; GTK's where the user has them, or where no settings service of
// GNOME's or KDE's tells GTK programs the theme.
std::vector<IniPlace> ini_places(const Session& session) {
    std::vector<IniPlace> places;
    std::error_code ignored;
    const bool bare_compositor = session.sway || session.hyprland || !session.westons.empty();
    if (!session.westons.empty() || fs::exists(weston_ini().file, ignored)) places.push_back(weston_ini());
    for (auto& place : gtk_inis()) {
        if (bare_compositor || fs::exists(place.file, ignored)) places.push_back(std::move(place));
    }
    return places;
}

// What xsettingsd reads when started without a file named; it tells X
// programs of desktops without GNOME's settings service their GTK settings.
fs::path xsettingsd_file() { return user_home() / ".xsettingsd"; }
constexpr std::string_view XSETTINGS_THEME = "Gtk/CursorThemeName";
constexpr std::string_view XSETTINGS_SIZE = "Gtk/CursorThemeSize";

std::string xsettings_name(std::string_view setting) { return "xsettingsd " + std::string(setting); }

// Sets xsettingsd's two settings (text as it reads them: a quoted name, a
// number) and has every running one read its file again.
std::optional<std::string> write_xsettings(const std::vector<pid_t>& daemons, const std::optional<std::string>& theme,
                                           const std::optional<std::string>& size) {
    const auto before = file_text(xsettingsd_file());
    if (auto refused = refuse_unreadable(xsettingsd_file(), before)) return "xsettingsd: " + refused->message;
    const std::string after = with_setting_line(with_setting_line(before.value_or(""), XSETTINGS_THEME, theme), XSETTINGS_SIZE, size);
    if (!before || after != *before) {
        if (auto failed = write_settings_text(xsettingsd_file(), after)) return "xsettingsd: " + failed->message;
    }
    for (const pid_t daemon : daemons) ::kill(daemon, SIGHUP);
    return std::nullopt;
}

void set_xsettings(const std::vector<pid_t>& daemons, const std::optional<std::string>& theme, const std::optional<std::string>& size,
                   SessionReport& report) {
    if (auto failed = write_xsettings(daemons, theme, size)) report.failed.push_back(*failed);
    else report.set.push_back(daemons.empty() ? "xsettingsd 的设置文件" : "xsettingsd（已让它重新读取）");
}

void set_ini(const IniPlace& place, const std::optional<std::string>& theme, const std::optional<std::string>& size,
             SessionReport& report) {
    if (auto failed = write_ini(place, theme, size)) report.failed.push_back(place.label + ": " + failed->message);
    else report.set.push_back(place.label);
}

// swaymsg joins its arguments into one command, which sway splits again at
// spaces outside double quotes: a theme name goes quoted, its own quotes and
// backslashes escaped.
std::string sway_quoted(std::string_view text) {
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') quoted += '\\';
        quoted += c;
    }
    return quoted + '"';
}

void set_sway(const std::string& theme, const std::string& size, SessionReport& report) {
    if (auto failed = run_quietly("sway", {"swaymsg", "seat", "*", "xcursor_theme", sway_quoted(theme), size}))
        report.failed.push_back(*failed);
    else report.set.push_back("sway 的座位指针");
}

void set_hyprland(const std::string& theme, const std::string& size, SessionReport& report) {
    if (auto failed = run_quietly("Hyprland", {"hyprctl", "setcursor", theme, size})) report.failed.push_back(*failed);
    else report.set.push_back("Hyprland 的指针");
}

// KDE Plasma: its own tool where installed, which also tells every Plasma
// program; else the signal its cursor settings send, on which KWin and the
// Plasma programs read kcminputrc again (KGlobalSettings' CursorChanged).
std::optional<std::string> tell_kde(const Session& session, const std::optional<std::string>& theme, SessionReport& report) {
    if (theme && tool_installed("plasma-apply-cursortheme")) {
        report.set.push_back("KDE Plasma（plasma-apply-cursortheme）");
        return run_quietly("plasma-apply-cursortheme", {"plasma-apply-cursortheme", *theme});
    }
    if (!session.bus || !tool_installed("dbus-send")) return "KDE Plasma: 找不到会话总线";
    report.set.push_back("KDE Plasma（已通知 KWin 和 Plasma 重新读取 kcminputrc）");
    return run_quietly("KDE Plasma",
                       {"dbus-send", "--session", "--type=signal", "/KGlobalSettings",
                        "org.kde.KGlobalSettings.notifyChange", "int32:5", "int32:0"},
                       {"DBUS_SESSION_BUS_ADDRESS=" + *session.bus});
}

// The session manager's and the D-Bus activation environment's variables,
// each set to its value in `values`.
void set_environments(const Session& session, const std::vector<std::pair<std::string, std::string>>& systemd,
                      const std::vector<std::pair<std::string, std::string>>& activation, SessionReport& report) {
    const auto assignments = [](const std::vector<std::pair<std::string, std::string>>& values) {
        std::vector<std::string> list;
        for (const auto& [name, value] : values) list.push_back(name + "=" + value);
        return list;
    };
    if (!systemd.empty()) {
        auto arguments = assignments(systemd);
        arguments.insert(arguments.begin(), {"systemctl", "--user", "set-environment"});
        if (auto failed = run_quietly("systemd", std::move(arguments))) report.failed.push_back(*failed);
        else report.set.push_back("systemd 用户会话的 XCURSOR_THEME/XCURSOR_SIZE");
    }
    if (!activation.empty() && session.bus) {
        auto arguments = assignments(activation);
        arguments.insert(arguments.begin(), "dbus-update-activation-environment");
        if (auto failed = run_quietly("D-Bus", std::move(arguments), {"DBUS_SESSION_BUS_ADDRESS=" + *session.bus}))
            report.failed.push_back(*failed);
        else report.set.push_back("D-Bus 激活环境的 XCURSOR_THEME/XCURSOR_SIZE");
    }
}

void note(SessionReport& report, const std::optional<std::string>& failed) {
    if (failed) report.failed.push_back(*failed);
}

// The programs that take what changed only when they start again.
void note_later(const Session& session, const std::vector<IniPlace>& places, bool environment, SessionReport& report) {
    if (!session.westons.empty() && std::any_of(places.begin(), places.end(), [](const IniPlace& place) { return place.label == "weston.ini"; }))
        report.later.emplace_back("weston 自身的指针（weston 只在启动时读取 weston.ini）");
    if (session.sway || session.hyprland || !session.westons.empty())
        report.later.emplace_back("已在运行的原生 Wayland 程序（它们在启动时载入指针主题）");
    if (std::any_of(places.begin(), places.end(), [](const IniPlace& place) { return place.label != "weston.ini"; }))
        report.later.emplace_back("已在运行的 GTK 程序（GTK 只在启动时读取 settings.ini）");
    if (environment || variable("XCURSOR_THEME"))
        report.later.emplace_back("已在运行、按 XCURSOR_THEME 取主题的程序（之后启动的程序取新主题）");
}

std::vector<std::string> desktops_of(const Session& session) {
    std::vector<std::string> found{variable("WAYLAND_DISPLAY") ? "XWayland" : "X11"};
    const auto desktops = variable("XDG_CURRENT_DESKTOP").value_or("");
    if (desktops.find("GNOME") != std::string::npos) found.emplace_back("GNOME");
    if (session.kde) found.emplace_back("KDE Plasma");
    if (session.sway) found.emplace_back("sway");
    if (session.hyprland) found.emplace_back("Hyprland");
    if (!session.westons.empty()) found.emplace_back("weston");
    return found;
}

}  // namespace

std::optional<Error> reach_sessions(const std::string& theme, int size, SessionReport& report) {
    const Session session;
    const std::string size_text = std::to_string(size);
    const auto places = ini_places(session);

    // Everything is recorded before anything changes; a place found only by
    // a later change is recorded then, the first record of each kept.
    Record record;
    std::error_code ignored;
    if (fs::exists(record_file(), ignored)) {
        auto values = posix::read_values(record_file());
        if (!values) return values.error();
        record = std::move(*values);
    }
    for (const auto& place : places) keep_ini(record, place);
    if (!session.xsettingsds.empty()) {
        keep_made(record, xsettingsd_file());
        const std::string text = file_text(xsettingsd_file()).value_or("");
        for (const auto name : {XSETTINGS_THEME, XSETTINGS_SIZE}) keep(record, xsettings_name(name), setting_line(text, name));
    }
    std::vector<std::pair<std::string, std::string>> systemd, activation;
    for (const auto& [name, value] : session.manager) {
        keep(record, "systemd " + name, value);
        systemd.emplace_back(name, name == "XCURSOR_SIZE" ? size_text : theme);
    }
    for (const auto name : VARIABLES) {
        const auto value = variable(std::string(name).c_str());
        if (!value || !session.bus) continue;
        keep(record, "activation " + std::string(name), value);
        activation.emplace_back(name, name == "XCURSOR_SIZE" ? size_text : theme);
    }
    // A compositor started with no theme of the user's shows libXcursor's
    // default at its usual size.
    const auto theme_before = variable("XCURSOR_THEME").value_or("default");
    const auto size_before = variable("XCURSOR_SIZE").value_or("24");
    if (session.sway) keep(record, "sway", theme_before + " " + size_before);
    if (session.hyprland) keep(record, "Hyprland", theme_before + " " + size_before);
    if (auto failed = posix::prepare_desktop()) return failed;
    if (auto failed = posix::write_values(record_file(), record)) return failed;

    report.desktops = desktops_of(session);
    report.set.push_back("X 显示的指针主题（X 程序和 XWayland 程序立即换上）");
    if (session.kde) note(report, tell_kde(session, theme, report));
    if (session.sway) set_sway(theme, size_text, report);
    if (session.hyprland) set_hyprland(theme, size_text, report);
    for (const auto& place : places) set_ini(place, theme, size_text, report);
    if (!session.xsettingsds.empty()) set_xsettings(session.xsettingsds, "\"" + theme + "\"", size_text, report);
    set_environments(session, systemd, activation, report);
    note_later(session, places, !systemd.empty() || !activation.empty(), report);
    return std::nullopt;
}

std::optional<Error> restore_sessions(SessionReport& report) {
    const Session session;
    report.desktops = desktops_of(session);
    report.restored = true;
    report.set.push_back("X 显示的指针主题");
    std::error_code ignored;
    if (!fs::exists(record_file(), ignored)) return std::nullopt;
    auto record = posix::read_values(record_file());
    if (!record) return record.error();

    const auto split = [](const std::optional<std::string>& pair) {
        const std::string text = pair.value_or("default 24");
        const auto space = text.rfind(' ');
        return std::pair(text.substr(0, space), space == std::string::npos ? "24" : text.substr(space + 1));
    };
    if (session.kde) {
        // kcminputrc is back as it was: the theme it names, or Plasma's own.
        note(report, tell_kde(session, ini_value(file_text(kde_settings()).value_or(""), KDE_MOUSE_SECTION, "cursorTheme"), report));
    }
    if (session.sway && kept(*record, "sway")) {
        const auto [theme, size] = split(*kept(*record, "sway"));
        set_sway(theme, size, report);
    }
    if (session.hyprland && kept(*record, "Hyprland")) {
        const auto [theme, size] = split(*kept(*record, "Hyprland"));
        set_hyprland(theme, size, report);
    }
    std::vector<IniPlace> places = gtk_inis();
    places.push_back(weston_ini());
    std::erase_if(places, [&](const IniPlace& place) { return !kept(*record, ini_name(place, place.theme_key)); });
    for (const auto& place : places) {
        const auto size = kept(*record, ini_name(place, place.size_key)).value_or(std::nullopt);
        set_ini(place, *kept(*record, ini_name(place, place.theme_key)), size, report);
    }
    if (kept(*record, xsettings_name(XSETTINGS_THEME))) {
        set_xsettings(session.xsettingsds, *kept(*record, xsettings_name(XSETTINGS_THEME)),
                      kept(*record, xsettings_name(XSETTINGS_SIZE)).value_or(std::nullopt), report);
    }
    std::vector<std::pair<std::string, std::string>> systemd, activation;
    for (const auto name : VARIABLES) {
        if (const auto value = kept(*record, "systemd " + std::string(name)); value && *value) systemd.emplace_back(name, **value);
        if (const auto value = kept(*record, "activation " + std::string(name)); value && *value) activation.emplace_back(name, **value);
    }
    set_environments(session, systemd, activation, report);
    note_later(session, places, !systemd.empty() || !activation.empty(), report);

    // Files and folders made for a setting go when nothing else is in them,
    // the innermost first.
    for (auto entry = record->rbegin(); entry != record->rend(); ++entry) {
        if (!entry->name.starts_with(MADE)) continue;
        const fs::path made = entry->name.substr(MADE.size());
        std::error_code error;
        if (fs::is_directory(made, error) || (fs::is_regular_file(made, error) && fs::file_size(made, error) == 0)) fs::remove(made, error);
    }
    std::error_code error;
    fs::remove(record_file(), error);
    return error ? std::optional(error_from(error)) : std::nullopt;
}

std::string SessionReport::text() const {
    const auto joined = [](const std::vector<std::string>& items) {
        std::string text;
        for (const auto& item : items) text += (text.empty() ? "" : "、") + item;
        return text;
    };
    std::string text = "找到的桌面：" + joined(desktops) + (restored ? "\n已恢复：" : "\n已设置：") + joined(set);
    if (!later.empty()) text += "\n重新启动后才采用：" + joined(later);
    if (!failed.empty()) text += "\n未能设置：" + joined(failed);
    return text;
}

}  // namespace quorvel::platform::x11
