#pragma once

// What the user's theme and pointer size settings share: where KDE keeps its
// pointer settings and whether KDE is present, writing a settings file whole,
// and reading the records of what was set before the program changed it.

#include "platform/error.h"
#include "platform/posix/desktop.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace quorvel::platform::x11 {

std::filesystem::path user_home();

// Whether XDG_CURRENT_DESKTOP names `desktop` among the session's desktops
// ("ubuntu:GNOME" names both).
bool session_desktop_is(std::string_view desktop);

// KDE's kcminputrc, where its [Mouse] section holds the pointer settings.
std::filesystem::path kde_settings();
inline constexpr std::string_view KDE_MOUSE_SECTION = "Mouse";
// A KDE session, or a KDE configuration the user has: its settings are then
// the ones KDE's programs read.
bool kde_present();
// Sets `key` of kcminputrc's [Mouse] section, or removes it for nothing; a
// file left empty goes, as it was made to hold the key.
std::optional<Error> set_kde_mouse_setting(std::string_view key, const std::optional<std::string>& value);

// Writes a settings file whole, making its folder when it is missing.
std::optional<Error> write_settings_text(const std::filesystem::path& file, const std::string& text);

// The recorded value `name`; nothing when the setting did not exist.
std::optional<std::string> recorded(const posix::Values& values, std::string_view name);
// Records `value` under `name`; a setting that does not exist is left out.
void record(posix::Values& values, std::string_view name, const std::optional<std::string>& value);

}  // namespace quorvel::platform::x11
