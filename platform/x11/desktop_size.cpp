// The pointer size the desktop uses while the cursor scheme holds none, read
// in the order that decides it. Every X program takes the size libXcursor
// works out: XCURSOR_SIZE when it is set, else the Xcursor.size resource
// (which GNOME's and KDE's X sessions write from their own settings). Only
// when neither names a size do the desktops' own settings count, as their
// Wayland sessions and compositors read them: the session's desktop first,
// then KDE's kcminputrc where KDE is present, then a GNOME cursor-size the
// user has set. libXcursor's guess from Xft.dpi or the screen is no setting:
// that is the system's default.

#include "platform/x11/desktop.h"
#include "platform/x11/gsettings.h"
#include "platform/x11/settings_text.h"
#include "platform/x11/user_settings.h"

#include <charconv>
#include <cstdlib>

namespace quorvel::platform {

namespace {

// A size as libXcursor reads one (atoi): blanks, then digits, whatever
// follows them; nothing unless that is a size above 0.
std::optional<std::uint32_t> size_number(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    std::uint32_t size = 0;
    const auto parsed = std::from_chars(text.data(), text.data() + text.size(), size);
    if (parsed.ec != std::errc() || size == 0) return std::nullopt;
    return size;
}

// libXcursor takes the variable whenever it is set, and the resource only
// when it is not; the resource as a program started now reads it, through
// Xlib's own lookup on a connection of its own (the one the backend holds
// kept the database it found when it opened).
std::optional<std::uint32_t> xcursor_size(x11::Connection& connection) {
    if (const char* variable = std::getenv("XCURSOR_SIZE")) return size_number(variable);
    const auto fresh = x11::Connection::open(DisplayString(connection.display()));
    if (!fresh) return std::nullopt;
    const char* resource = XGetDefault(fresh->display(), "Xcursor", "size");
    return resource ? size_number(resource) : std::nullopt;
}

std::optional<std::uint32_t> kde_size() {
    if (!x11::kde_present()) return std::nullopt;
    // Read as every settings file is: never a FIFO, a device or a huge file.
    const auto text = x11::file_text(x11::kde_settings());
    if (!text) return std::nullopt;
    const auto value = x11::ini_value(*text, x11::KDE_MOUSE_SECTION, "cursorSize");
    return value ? size_number(*value) : std::nullopt;
}

// GNOME's setting, in its session whatever it holds, elsewhere only when the
// user has set it: its default there is what GNOME would use, not this
// desktop.
std::optional<std::uint32_t> gnome_size(bool in_session) {
    const auto value = x11::gnome_setting(x11::GNOME_CURSOR_SIZE);
    if (!value) return std::nullopt;
    if (!in_session && value == x11::gnome_setting(x11::GNOME_CURSOR_SIZE, true)) return std::nullopt;
    return size_number(*value);
}

}  // namespace

std::optional<std::uint32_t> X11Desktop::desktop_pointer_size() {
    if (auto size = xcursor_size(*connection_)) return size;
    const bool gnome_session = x11::session_desktop_is("GNOME");
    if (gnome_session) {
        if (auto size = gnome_size(true)) return size;
    }
    if (auto size = kde_size()) return size;
    return gnome_session ? std::nullopt : gnome_size(false);
}

}  // namespace quorvel::platform
