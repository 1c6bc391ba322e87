#include "platform/x11/user_size.h"

#include "platform/files.h"
#include "platform/posix/desktop.h"
#include "platform/x11/gsettings.h"
#include "platform/x11/settings_text.h"
#include "platform/x11/user_settings.h"

#include <string>

namespace quorvel::platform::x11 {

namespace {

namespace fs = std::filesystem;

// The record's value names; a setting that did not exist has no value.
constexpr std::string_view RESOURCE = "Xcursor.size";
constexpr std::string_view GNOME = "org.gnome.desktop.interface cursor-size";
// Present when GNOME's setting had no value of the user's: putting it back
// resets it, so it follows the default again.
constexpr std::string_view GNOME_AT_DEFAULT = "org.gnome.desktop.interface cursor-size at its default";
constexpr std::string_view KDE = "kcminputrc Mouse cursorSize";
constexpr std::string_view KDE_KEY = "cursorSize";

fs::path record_file() { return posix::scheme_file().parent_path() / "cursor-size-before"; }

void set_size_resource(Connection& connection, const std::optional<std::string>& value) {
    connection.set_resources(with_resource(connection.resources(), RESOURCE, value));
    // A new client reads the resources when it connects: the change must
    // have reached the server before the cursors are loaded again.
    XSync(connection.display(), False);
}

Result<posix::Values> remember_previous_size(Connection& connection) {
    std::error_code ignored;
    if (fs::exists(record_file(), ignored)) return posix::read_values(record_file());
    posix::Values settings;
    record(settings, RESOURCE, resource_value(connection.resources(), RESOURCE));
    const auto gnome = gnome_setting(GNOME_CURSOR_SIZE);
    record(settings, GNOME, gnome);
    if (gnome && gnome == gnome_setting(GNOME_CURSOR_SIZE, true)) settings.emplace_back(GNOME_AT_DEFAULT, "yes");
    if (kde_present()) {
        const auto text = file_text(kde_settings()).value_or("");
        settings.emplace_back(KDE, ini_value(text, KDE_MOUSE_SECTION, KDE_KEY).value_or(""));
    }
    if (auto failed = posix::prepare_desktop()) return *failed;
    if (auto failed = posix::write_values(record_file(), settings)) return *failed;
    return settings;
}

std::optional<Error> restore_previous_size(Connection& connection) {
    std::error_code error;
    if (!fs::exists(record_file(), error)) return std::nullopt;
    const auto values = posix::read_values(record_file());
    if (!values) return values.error();
    set_size_resource(connection, recorded(*values, RESOURCE));
    if (recorded(*values, GNOME_AT_DEFAULT)) {
        if (auto failed = reset_gnome_setting(GNOME_CURSOR_SIZE)) return failed;
    } else if (const auto gnome = recorded(*values, GNOME)) {
        if (auto failed = set_gnome_setting(GNOME_CURSOR_SIZE, *gnome)) return failed;
    }
    if (const auto kde = recorded(*values, KDE)) {
        if (auto failed = set_kde_mouse_setting(KDE_KEY, kde->empty() ? std::nullopt : kde)) return failed;
    }
    fs::remove(record_file(), error);
    return error ? std::optional(error_from(error)) : std::nullopt;
}

}  // namespace

std::optional<Error> apply_pointer_size(Connection& connection, std::optional<std::uint32_t> size) {
    if (!size) return restore_previous_size(connection);
    const auto previous = remember_previous_size(connection);
    if (!previous) return previous.error();
    const std::string text = std::to_string(*size);
    set_size_resource(connection, text);
    // Only what was recorded is changed, so each change can be put back.
    if (recorded(*previous, GNOME)) {
        if (auto failed = set_gnome_setting(GNOME_CURSOR_SIZE, text)) return failed;
    }
    if (recorded(*previous, KDE)) return set_kde_mouse_setting(KDE_KEY, text);
    return std::nullopt;
}

}  // namespace quorvel::platform::x11
