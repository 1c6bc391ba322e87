#include "platform/x11/user_theme.h"

#include "platform/files.h"
#include "platform/x11/gsettings.h"
#include "platform/x11/settings_text.h"
#include "platform/x11/theme.h"
#include "platform/x11/user_settings.h"

#include <algorithm>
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
constexpr std::string_view KDE_KEY = "cursorTheme";
// Present for each folder of icons that did not exist before the theme: the
// way back takes it away again when nothing else went into it.
constexpr std::string_view FOLDER_MADE = "folder made ";

fs::path record_file() { return posix::scheme_file().parent_path() / "cursor-theme-before"; }

fs::path default_index() { return user_home() / ".icons" / "default" / "index.theme"; }

// A name that may be inherited: the stand-ins for "whatever is current"
// would make the Quorvel theme inherit itself.
bool usable(const std::optional<std::string>& theme) {
    return theme && !theme->empty() && *theme != "default" && *theme != THEME_NAME;
}

}  // namespace

std::vector<fs::path> theme_icon_folders() { return {user_home() / ".icons", icons_folder()}; }

Result<PreviousTheme> remember_previous_theme(Connection& connection, const std::vector<fs::path>& made_for_it) {
    std::error_code ignored;
    if (fs::exists(record_file(), ignored)) {
        auto values = posix::read_values(record_file());
        if (!values) return values.error();
        return PreviousTheme{std::move(*values), false};
    }
    PreviousTheme previous{{}, true};
    record(previous.settings, DEFAULT_INDEX, file_text(default_index()));
    record(previous.settings, RESOURCE, resource_value(connection.resources(), "Xcursor.theme"));
    const auto gnome = gnome_setting(GNOME_CURSOR_THEME);
    record(previous.settings, GNOME, gnome);
    if (gnome && gnome == gnome_setting(GNOME_CURSOR_THEME, true)) previous.settings.emplace_back(GNOME_AT_DEFAULT, "yes");
    if (kde_present()) {
        const auto text = file_text(kde_settings()).value_or("");
        previous.settings.emplace_back(KDE, ini_value(text, KDE_MOUSE_SECTION, KDE_KEY).value_or(""));
    }
    for (const fs::path& folder : theme_icon_folders()) {
        const bool made = std::find(made_for_it.begin(), made_for_it.end(), folder) != made_for_it.end();
        if (made || !fs::exists(folder, ignored)) {
            previous.settings.emplace_back(std::string(FOLDER_MADE) + folder.string(), "yes");
        }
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
    if (auto failed = write_settings_text(default_index(), "[Icon Theme]\nInherits=" + name + "\n")) return failed;
    connection.set_resources(with_resource(connection.resources(), "Xcursor.theme", name));
    if (gnome_setting(GNOME_CURSOR_THEME)) {
        if (auto failed = set_gnome_setting(GNOME_CURSOR_THEME, gvariant_text(name))) return failed;
    }
    if (kde_present()) return set_kde_mouse_setting(KDE_KEY, name);
    return std::nullopt;
}

std::optional<Error> restore_previous_theme(Connection& connection) {
    std::error_code error;
    if (!fs::exists(record_file(), error)) return std::nullopt;
    auto values = posix::read_values(record_file());
    if (!values) return values.error();
    if (const auto index = recorded(*values, DEFAULT_INDEX)) {
        if (auto failed = write_settings_text(default_index(), *index)) return failed;
    } else if (fs::remove(default_index(), error); error) {
        return error_from(error);
    } else {
        // The folder was made for the file; anything else in it keeps it.
        std::error_code kept;
        fs::remove(default_index().parent_path(), kept);
    }
    connection.set_resources(with_resource(connection.resources(), "Xcursor.theme", recorded(*values, RESOURCE)));
    if (recorded(*values, GNOME_AT_DEFAULT)) {
        if (auto failed = reset_gnome_setting(GNOME_CURSOR_THEME)) return failed;
    } else if (const auto gnome = recorded(*values, GNOME)) {
        if (auto failed = set_gnome_setting(GNOME_CURSOR_THEME, *gnome)) return failed;
    }
    if (const auto kde = recorded(*values, KDE)) {
        if (auto failed = set_kde_mouse_setting(KDE_KEY, kde->empty() ? std::nullopt : kde)) return failed;
    }
    if (auto failed = remove_theme()) return failed;
    // The innermost folder first: icons_folder() may lie inside ~/.icons.
    for (auto value = values->rbegin(); value != values->rend(); ++value) {
        std::error_code kept;
        if (value->name.starts_with(FOLDER_MADE)) fs::remove(value->name.substr(FOLDER_MADE.size()), kept);
    }
    forget_previous_theme();
    return std::nullopt;
}

}  // namespace quorvel::platform::x11
