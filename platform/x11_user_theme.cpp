#include "platform/x11_user_theme.h"

#include "platform/files.h"
#include "platform/x11_gsettings.h"
#include "platform/x11_settings_text.h"
#include "platform/x11_theme.h"

#include <cstdlib>

namespace quorvel::platform::x11 {

namespace {

namespace fs = std::filesystem;

// The record's value names; a setting that did not exist has no value.
constexpr std::string_view DEFAULT_INDEX = "icons/default/index.theme";
constexpr std::string_view RESOURCE = "Xcursor.theme";
constexpr std::string_view GNOME = "org.gnome.desktop.interface cursor-theme";
// Present when GNOME's setting had no value of the user's: a restore then
// resets it, so it follows the default again instead of pinning the default
// of today.
constexpr std::string_view GNOME_AT_DEFAULT = "org.gnome.desktop.interface cursor-theme at its default";
constexpr std::string_view KDE = "kcminputrc Mouse cursorTheme";
constexpr std::string_view KDE_SECTION = "Mouse";
constexpr std::string_view KDE_KEY = "cursorTheme";

fs::path record_file() { return posix::scheme_file().parent_path() / "cursor-theme-before"; }

fs::path home() {
    const char* value = std::getenv("HOME");
    return value && *value ? fs::path(value) : fs::path("/");
}

fs::path default_index() { return home() / ".icons" / "default" / "index.theme"; }

fs::path kde_settings() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const fs::path folder = config && fs::path(config).is_absolute() ? fs::path(config) : home() / ".config";
    return folder / "kcminputrc";
}

bool kde_present() {
    const char* desktops = std::getenv("XDG_CURRENT_DESKTOP");
    std::string_view list = desktops ? desktops : "";
    while (!list.empty()) {
        const auto end = list.find(':');
        if (list.substr(0, end) == "KDE") return true;
        list = end == std::string_view::npos ? std::string_view{} : list.substr(end + 1);
    }
    std::error_code ignored;
    return std::getenv("KDE_FULL_SESSION") || fs::exists(kde_settings(), ignored);
}

std::optional<Error> write_text(const fs::path& file, const std::string& text) {
    std::error_code error;
    fs::create_directories(file.parent_path(), error);
    if (error) return error_from(error);
    return write_file_atomically(file, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

std::optional<std::string> recorded(const posix::Values& values, std::string_view name) {
    for (const auto& [key, value, type] : values) {
        if (key == name) return value;
    }
    return std::nullopt;
}

void record(posix::Values& values, std::string_view name, const std::optional<std::string>& value) {
    if (value) values.emplace_back(name, *value);
}

std::optional<Error> set_kde_theme(const std::optional<std::string>& theme) {
    const auto before = file_text(kde_settings());
    const std::string after = with_ini_value(before.value_or(""), KDE_SECTION, KDE_KEY, theme);
    if (!after.empty()) return write_text(kde_settings(), after);
    // Only the key was in the file: it was made to hold it, and goes with it.
    std::error_code error;
    if (before) fs::remove(kde_settings(), error);
    return error ? std::optional(error_from(error)) : std::nullopt;
}

// A name that may be inherited: the stand-ins for "whatever is current"
// would make the Quorvel theme inherit itself.
bool usable(const std::optional<std::string>& theme) {
    return theme && !theme->empty() && *theme != "default" && *theme != THEME_NAME;
}

}  // namespace

Result<PreviousTheme> remember_previous_theme(Connection& connection) {
    std::error_code ignored;
    if (fs::exists(record_file(), ignored)) {
        auto values = posix::read_values(record_file());
        if (!values) return values.error();
        return PreviousTheme{std::move(*values), false};
    }
    PreviousTheme previous{{}, true};
    record(previous.settings, DEFAULT_INDEX, file_text(default_index()));
    record(previous.settings, RESOURCE, resource_value(connection.resources(), "Xcursor.theme"));
    const auto gnome = gnome_cursor_theme();
    record(previous.settings, GNOME, gnome);
    if (gnome && gnome == gnome_cursor_theme(true)) previous.settings.emplace_back(GNOME_AT_DEFAULT, "yes");
    if (kde_present()) {
        const auto text = file_text(kde_settings()).value_or("");
        previous.settings.emplace_back(KDE, ini_value(text, KDE_SECTION, KDE_KEY).value_or(""));
    }
    if (auto failed = posix::prepare_desktop()) return *failed;
    if (auto failed = posix::write_values(record_file(), previous.settings)) return *failed;
    return previous;
}

void forget_previous_theme() {
    std::error_code ignored;
    fs::remove(record_file(), ignored);
}

std::optional<std::string> inherited_theme(const PreviousTheme& previous) {
    const auto& settings = previous.settings;
    const char* variable = std::getenv("XCURSOR_THEME");
    // In the order a new X client looks, then the desktops' own settings.
    const std::optional<std::string> candidates[] = {
        variable ? std::optional<std::string>(variable) : std::nullopt,
        recorded(settings, RESOURCE),
        recorded(settings, GNOME) ? gvariant_name(*recorded(settings, GNOME)) : std::nullopt,
        recorded(settings, KDE),
        ini_value(recorded(settings, DEFAULT_INDEX).value_or(""), "Icon Theme", "Inherits"),
        ini_value(file_text("/usr/share/icons/default/index.theme").value_or(""), "Icon Theme", "Inherits"),
    };
    for (const auto& candidate : candidates) {
        if (usable(candidate)) return candidate;
    }
    return std::nullopt;
}

std::optional<Error> select_quorvel_theme(Connection& connection) {
    const std::string name(THEME_NAME);
    if (auto failed = write_text(default_index(), "[Icon Theme]\nInherits=" + name + "\n")) return failed;
    connection.set_resources(with_resource(connection.resources(), "Xcursor.theme", name));
    if (gnome_cursor_theme()) {
        if (auto failed = set_gnome_cursor_theme(gvariant_text(name))) return failed;
    }
    if (kde_present()) return set_kde_theme(name);
    return std::nullopt;
}

std::optional<Error> restore_previous_theme(Connection& connection, bool& restored) {
    restored = false;
    std::error_code error;
    if (!fs::exists(record_file(), error)) return std::nullopt;
    const auto values = posix::read_values(record_file());
    if (!values) return values.error();
    if (const auto index = recorded(*values, DEFAULT_INDEX)) {
        if (auto failed = write_text(default_index(), *index)) return failed;
    } else if (fs::remove(default_index(), error); error) {
        return error_from(error);
    } else {
        // The folder was made for the file; anything else in it keeps it.
        std::error_code kept;
        fs::remove(default_index().parent_path(), kept);
    }
    connection.set_resources(with_resource(connection.resources(), "Xcursor.theme", recorded(*values, RESOURCE)));
    if (recorded(*values, GNOME_AT_DEFAULT)) {
        if (auto failed = reset_gnome_cursor_theme()) return failed;
    } else if (const auto gnome = recorded(*values, GNOME)) {
        if (auto failed = set_gnome_cursor_theme(*gnome)) return failed;
    }
    if (const auto kde = recorded(*values, KDE)) {
        if (auto failed = set_kde_theme(kde->empty() ? std::nullopt : kde)) return failed;
    }
    forget_previous_theme();
    restored = true;
    return std::nullopt;
}

}  // namespace quorvel::platform::x11
