#pragma once

// GNOME's pointer settings (org.gnome.desktop.interface cursor-theme and
// cursor-size), through the gsettings tool, so the program needs no GLib of
// its own and uses whatever settings backend the session has.

#include "platform/error.h"

#include <optional>
#include <string>
#include <string_view>

namespace quorvel::platform::x11 {

inline constexpr std::string_view GNOME_CURSOR_THEME = "cursor-theme";
inline constexpr std::string_view GNOME_CURSOR_SIZE = "cursor-size";

// The interface setting `key` as gsettings prints it (GVariant text such as
// 'Adwaita' or 24), or nothing when the tool or GNOME's schema is not
// installed. With `schema_default`, the value the setting has when the user
// never set it.
std::optional<std::string> gnome_setting(std::string_view key, bool schema_default = false);

// Sets it from GVariant text such as gsettings printed.
std::optional<Error> set_gnome_setting(std::string_view key, const std::string& value);
// Takes the user's value away, so the setting follows its default again.
std::optional<Error> reset_gnome_setting(std::string_view key);

// A theme name as GVariant text, and back; nothing for text that is not a
// plain quoted name.
std::string gvariant_text(std::string_view name);
std::optional<std::string> gvariant_name(std::string_view text);

}  // namespace quorvel::platform::x11
