#pragma once

// Making the Quorvel theme the user's cursor theme wherever the desktop looks
// for it, and putting back what was there before: ~/.icons/default/index.theme,
// Xcursor.theme in the display's resources, GNOME's cursor-theme setting when
// its schema exists and KDE's kcminputrc when KDE is present. What was there
// before is kept in the stand-in's state folder until it is put back.

#include "platform/posix/desktop.h"
#include "platform/x11/connection.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace quorvel::platform::x11 {

struct PreviousTheme {
    posix::Values settings;
    bool just_recorded = false;  // false when an earlier run recorded it
};

// The folders of icons the theme goes into, which the way back removes
// again when it made them and nothing else went in.
std::vector<std::filesystem::path> theme_icon_folders();

// The settings from before the Quorvel theme: recorded now, on the first
// call, or read back from that first record. `made_for_it` are folders
// already made for this theme (its cursors made ahead): they count as
// not there before.
Result<PreviousTheme> remember_previous_theme(Connection& connection,
                                              const std::vector<std::filesystem::path>& made_for_it = {});
// Forgets a record nothing has acted on yet.
void forget_previous_theme();

// The theme that was the user's before, for the Quorvel theme to inherit.
std::optional<std::string> inherited_theme(const PreviousTheme& previous);

std::optional<Error> select_quorvel_theme(Connection& connection);

// Puts every recorded setting back, removes the Quorvel theme and the
// folders made for it, and forgets the record; nothing to do when there is
// no record.
std::optional<Error> restore_previous_theme(Connection& connection);

}  // namespace quorvel::platform::x11
