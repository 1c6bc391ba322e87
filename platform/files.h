#pragma once

// File operations with the safety rules every writer of the program follows:
// whole files replace their target atomically, probe files never follow links,
// temporary files are created under fresh names.

#include "platform/error.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>

namespace quorvel::platform {

// Writes `bytes` to a new file beside `target` and renames it over `target`,
// so a failure at any step leaves the previous file (or nothing) in place.
// An existing target that may not be written is refused with the error that
// opening it for writing gives; one that is not a regular file (a folder, a
// device, a pipe, or a link to one of those) is refused as well. A link to a
// regular file, or a dangling one, is itself replaced; what it points to is
// never touched.
std::optional<Error> write_file_atomically(const std::filesystem::path& target,
                                           std::span<const std::uint8_t> bytes);

// Creates or truncates `path` without following a symbolic link, writes
// `content`, closes and deletes it: the write-permission probe.
std::optional<Error> probe_write(const std::filesystem::path& path, std::string_view content);

// Creates a new, empty file with a fresh name ending in `suffix` in `folder`;
// the name is reserved atomically, so no other process can claim it first.
struct TempFileResult {
    std::filesystem::path path;
    std::optional<Error> error;
};
TempFileResult create_temp_file(const std::filesystem::path& folder, std::string_view suffix);

// The text of a std::error_code as an Error value.
Error error_from(const std::error_code& code);

}  // namespace quorvel::platform
