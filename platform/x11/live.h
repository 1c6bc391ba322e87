#pragma once

// Changing the cursors every X client shows, by name.

#include "platform/x11/connection.h"

#include <X11/Xcursor/Xcursor.h>

#include <optional>
#include <string>
#include <string_view>

namespace quorvel::platform::x11 {

// Makes every cursor named `name`, in every client, show `images`. The new
// cursor carries the name too, so a later change by that name finds it again.
// Protocol errors come back through the connection's finish().
std::optional<Error> change_cursors_named(Connection& connection, const XcursorImages& images, std::string_view name);

// The theme a new X client takes: XCURSOR_THEME, else Xcursor.theme from the
// display's resources as they are now; nothing means libXcursor's "default".
std::optional<std::string> active_theme(Connection& connection);

// Puts every kind's names back to what `theme` provides for them, as a new
// client would load them. A name the theme lacks takes the first of its
// kind's names the theme has; a kind the theme has nothing for is left alone.
void apply_theme_live(Connection& connection, const std::optional<std::string>& theme);

}  // namespace quorvel::platform::x11
