#pragma once

// Files this program leaves under fresh names in folders it shares with
// others: parts of whole-file writes and scratch files. They are created
// hidden and system, the one mark every Windows file system and Wine keep
// (Wine has no alternate data streams), and held open without shared delete
// while in use, so only those of a run that died can be deleted.

#include <filesystem>
#include <string_view>
#include <windows.h>

namespace quorvel::platform::win32 {

inline constexpr DWORD LEFTOVER_MARK = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;

// Takes the mark off through the file's open handle, before it is renamed
// into place: the target must not look like a leftover.
bool unmark_leftover(HANDLE file);

// Deletes from `folder` the files named with `prefix` that carry the mark
// and that no process holds open.
void remove_leftovers(const std::filesystem::path& folder, std::wstring_view prefix);

}  // namespace quorvel::platform::win32
