#pragma once

// Reading a cursor file as the system's loader does, with the codes Windows
// gives for a missing path, a folder, an empty, oversized or corrupt file.

#include "platform/error.h"

#include "formats/cursor_reader.h"

#include <filesystem>

namespace quorvel::platform::posix {

Result<CursorFile> read_cursor_for_loading(const std::filesystem::path& file);

}  // namespace quorvel::platform::posix
