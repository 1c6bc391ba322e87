#pragma once

// What the POSIX backend's files share: errno errors, base folders and
// starting programs.

#include "platform/error.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::platform::posix {

// Error for an errno value.
Error errno_error(int code);

// Marks the open file as this program's, to be removed if the run dies
// while holding it; the holder takes its lock before marking it.
void mark_as_leftover(int fd);
void unmark_leftover(int fd);
// Removes from `folder` the files named with `prefix` that carry the mark,
// belong to this user and that no process holds a lock on.
void remove_leftovers(const std::filesystem::path& folder, std::string_view prefix);

// A base folder of the XDG rules: the variable's value when it is absolute
// (a relative one is invalid and ignored), else `under_home` within the home
// folder.
std::filesystem::path base_folder(const char* variable, const std::filesystem::path& under_home);

// The null-terminated argv array over `arguments`, for the exec functions.
std::vector<char*> argv_of(std::vector<std::string>& arguments);

// Starts `executable` with `arguments` (argv[0] included) in a process group
// of its own; the child's id, or the error that kept it from starting. A
// name without a slash is looked up in PATH.
Result<int> spawn(const std::string& executable, const std::vector<std::string>& arguments);

// Starts `executable` like spawn, detached: nobody waits for it.
std::optional<Error> start_detached(const std::string& executable, const std::vector<std::string>& arguments);

}  // namespace quorvel::platform::posix
