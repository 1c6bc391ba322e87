#pragma once

// A folder's own icon as the Windows shell reads it: a desktop.ini naming the
// icon, kept hidden, system and read-only, in a folder marked system and
// read-only (the mark that makes the shell look for desktop.ini at all).

#include "platform/error.h"

#include <chrono>
#include <filesystem>
#include <optional>
#include <string_view>

namespace quorvel {

// How long the shell's icon refresh may run before it is killed.
inline constexpr std::chrono::milliseconds ICON_REFRESH_LIMIT{5000};

// Gives `folder` the icon at `icon_path` (named in desktop.ini with the
// system's own separators): names it in the folder's desktop.ini (a new one,
// or the one there with only its icon entries changed, see
// desktop_ini_with_icon), which replaces the old in one rename, sets the
// attributes, asks the shell to refresh its icons and removes the icon cache
// file (where the desktop has that cache), writing a diagnostic line for
// every step. Nothing on success; otherwise the failure that stopped it, with
// access_denied set when the system refused for lack of rights. A folder
// that is itself a link, and an old desktop.ini that cannot be read whole as
// text, are refused before anything changes; a refused replacement leaves
// the old file with its attributes. Past that, there is no rollback of
// earlier steps.
std::optional<platform::Error> set_folder_icon(const std::filesystem::path& folder, std::string_view icon_path);

}  // namespace quorvel
