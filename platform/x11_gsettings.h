#pragma once

// GNOME's cursor theme setting (org.gnome.desktop.interface cursor-theme),
// through the gsettings tool, so the program needs no GLib of its own and
// uses whatever settings backend the session has.

#include "platform/error.h"

#include <optional>
#include <string>
#include <string_view>

namespace quorvel::platform::x11 {

// The setting as gsettings prints it (GVariant text such as 'Adwaita'), or
// nothing when the tool or GNOME's schema is not installed. With
// `schema_default`, the value the setting has when the user never set it.
std::optional<std::string> gnome_cursor_theme(bool schema_default = false);

// Sets it from GVariant text such as gsettings printed.
std::optional<Error> set_gnome_cursor_theme(const std::string& value);
// Takes the user's value away, so the setting follows its default again.
std::optional<Error> reset_gnome_cursor_theme();

// A theme name as GVariant text, and back; nothing for text that is not a
// plain quoted name.
std::string gvariant_text(std::string_view name);
std::optional<std::string> gvariant_name(std::string_view text);

}  // namespace quorvel::platform::x11
