#pragma once

// Reading a cursor file as the system's loader does, with the codes Windows
// gives for a missing path, a folder, an empty, oversized or corrupt file.

#include "platform/error.h"

#include "formats/cursor_reader.h"

#include <cstdint>
#include <filesystem>
#include <vector>

namespace quorvel::platform::posix {

Result<CursorFile> read_cursor_for_loading(const std::filesystem::path& file);

// The file's bytes, with the same refusals short of parsing them.
Result<std::vector<std::uint8_t>> read_cursor_bytes_for_loading(const std::filesystem::path& file);

// The bytes read as a cursor, refused with the loader's code as the file is.
Result<CursorFile> parse_cursor_for_loading(const std::vector<std::uint8_t>& bytes);

}  // namespace quorvel::platform::posix
