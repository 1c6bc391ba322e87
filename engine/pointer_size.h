#pragma once

// The pointer size: the cursor scheme's CursorBaseSize, which the system's
// own pointer size setting writes and which every system cursor is drawn at.
// Changing it keeps the user's scheme first, so the way back to it
// (restore_original_cursor_scheme) puts the size back as well. Each
// operation writes its progress and failures on the diagnostic stream and
// never throws.

#include "platform/platform.h"

#include <array>
#include <cstdint>
#include <optional>

namespace quorvel {

// The sizes the program offers, in pixels: the standard 32 and the larger
// ones a high-resolution screen wants.
inline constexpr std::array<std::uint32_t, 6> POINTER_SIZES{32, 48, 64, 96, 128, 256};

// The size the cursor scheme holds; nothing when it holds none (the
// system's default), holds it as another type, or cannot be read.
std::optional<std::uint32_t> current_pointer_size();

// Keeps the user's scheme unless it is kept already, then writes `size`
// into the cursor scheme, or removes the value for the system's default.
// Nothing is reloaded: whatever reloads the system cursors next applies it.
// False when the scheme could not be kept or the value not written (nothing
// is then written), or the size is 0 or above platform::LARGEST_POINTER_SIZE.
bool store_pointer_size(std::optional<std::uint32_t> size);

// store_pointer_size, then reloads the system cursors so the size applies
// at once; the reload's result.
bool set_pointer_size(std::optional<std::uint32_t> size);

}  // namespace quorvel
