#pragma once

// The cursor theme and size beyond the X display: the Wayland compositors
// (KDE Plasma, sway, Hyprland, weston), the environment the user's session
// manager hands to programs it starts, and GTK's and xsettingsd's settings.
// Each place is changed only where its desktop is found; what it held is
// recorded in the stand-in's state folder before it changes, and put back
// with the system's default theme.

#include "platform/error.h"

#include <optional>
#include <string>
#include <vector>

namespace quorvel::platform::x11 {

// What one change of the theme reached, for the user's report.
struct SessionReport {
    std::vector<std::string> desktops;  // found, by the names users know them by
    std::vector<std::string> set;       // the places changed
    bool restored = false;              // changed back to what they held before
    std::vector<std::string> later;     // the programs that take it only when started again
    std::vector<std::string> failed;    // the places that could not be changed, with why

    // The report's text, in the program's language.
    std::string text() const;
};

// Makes `theme` at `size` the cursor of every session place found,
// recording first what each held.
std::optional<Error> reach_sessions(const std::string& theme, int size, SessionReport& report);

// Puts back every recorded place and forgets the record; nothing to do
// without one.
std::optional<Error> restore_sessions(SessionReport& report);

}  // namespace quorvel::platform::x11
