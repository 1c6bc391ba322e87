#pragma once

// A folder's own icon as the Windows shell reads it: a desktop.ini naming the
// icon, kept hidden, system and read-only, in a folder marked system and
// read-only (the mark that makes the shell look for desktop.ini at all).

#include "platform/error.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace quorvel {

// How long the shell's icon refresh may run before it is killed.
inline constexpr std::chrono::milliseconds ICON_REFRESH_LIMIT{5000};

// The desktop.ini text naming `icon_path` (UTF-8, written as given): UTF-16
// little-endian after the byte-order mark FF FE, CR LF after every line.
std::vector<std::uint8_t> desktop_ini_bytes(std::string_view icon_path);

// Gives `folder` the icon at `icon_path` (named in desktop.ini with the
// system's own separators): replaces its desktop.ini, sets the attributes,
// asks the shell to refresh its icons and removes the icon cache file (where
// the desktop has that cache), writing a diagnostic line for every step.
// Nothing on success; otherwise the failure that stopped it, with
// access_denied set when the system refused for lack of rights. A folder
// that is itself a link is refused before anything changes. An old
// desktop.ini that cannot be removed keeps its attributes; past that, there
// is no rollback of earlier steps.
std::optional<platform::Error> set_folder_icon(const std::filesystem::path& folder, std::string_view icon_path);

}  // namespace quorvel
