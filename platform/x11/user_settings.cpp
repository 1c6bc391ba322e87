/*
 * Locates and edits the KDE pointer settings and keeps the named values from which callers restore
 * a setting. An edit reads the whole file, changes one key in the text and writes everything back,
 * so other keys survive. The environment is read again on each call.
 */
#include "platform/x11/user_settings.h"

#include "platform/files.h"
#include "platform/x11/settings_text.h"

#include <cstdlib>

namespace quorvel::platform::x11 {

namespace fs = std::filesystem;

fs::path user_home() {
    const char* value = std::getenv("HOME");
    return value && *value ? fs::path(value) : fs::path("/");
}

fs::path kde_settings() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // An unset, empty or relative XDG_CONFIG_HOME falls back to .config in the home folder.
    const fs::path folder = config && fs::path(config).is_absolute() ? fs::path(config) : user_home() / ".config";
    return folder / "kcminputrc";
}

bool session_desktop_is(std::string_view desktop) {
    const char* desktops = std::getenv("XDG_CURRENT_DESKTOP");
    std::string_view list = desktops ? desktops : "";
    while (!list.empty()) {
        const auto end = list.find(':');
        // Without a colon, end is npos and substr takes the whole rest, so the last entry is
        // compared too.
        if (list.substr(0, end) == desktop) return true;
        list = end == std::string_view::npos ? std::string_view{} : list.substr(end + 1);
    }
    return false;
}

bool kde_present() {
    if (session_desktop_is("KDE")) return true;
    std::error_code ignored;
    // The variable counts even when empty; the settings file counts even outside a KDE session.
    return std::getenv("KDE_FULL_SESSION") || fs::exists(kde_settings(), ignored);
}

std::optional<Error> write_settings_text(const fs::path& file, const std::string& text) {
    std::error_code error;
    fs::create_directories(file.parent_path(), error);
    if (error) return error_from(error);
    return write_file_atomically(file, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

std::optional<Error> set_kde_mouse_setting(std::string_view key, const std::optional<std::string>& value) {
    const auto before = file_text(kde_settings());
    const std::string after = with_ini_value(before.value_or(""), KDE_MOUSE_SECTION, key, value);
    if (!after.empty()) return write_settings_text(kde_settings(), after);
    std::error_code error;
    // With no file before, error stays clear, so removing a key from a missing file succeeds.
    if (before) fs::remove(kde_settings(), error);
    return error ? std::optional(error_from(error)) : std::nullopt;
}

std::optional<std::string> recorded(const posix::Values& values, std::string_view name) {
    for (const auto& [key, value, type] : values) {
        // The first match wins, and an empty value is still returned, distinct from nothing.
        if (key == name) return value;
    }
    return std::nullopt;
}

void record(posix::Values& values, std::string_view name, const std::optional<std::string>& value) {
    if (value) values.emplace_back(name, *value);
}

}  // namespace quorvel::platform::x11
