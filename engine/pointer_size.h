#pragma once

// The pointer size: the cursor scheme's CursorBaseSize, which the system's
// own pointer size setting writes and which every system cursor is drawn at.
// Changing it keeps the user's scheme first, so the way back to it
// (restore_original_cursor_scheme) puts the size back as well. Each
// operation writes its progress and failures to the sink it is handed (the
// ones without, to standard output) and never throws.

#include "engine/diagnostics.h"
#include "formats/outcome.h"
#include "platform/platform.h"

#include <cstdint>
#include <optional>
#include <span>

namespace quorvel {

// The sizes the program offers, in pixels, smallest first: those of the
// system's own setting (from 24 on Linux, from 32 on Windows).
std::span<const std::uint32_t> offered_pointer_sizes();

// The size the cursor scheme holds; nothing when it holds none (the
// system's default), holds it as another type, or cannot be read.
std::optional<std::uint32_t> current_pointer_size();

// The size the pointer has now: the scheme's, else the one a setting of the
// desktop's own gives it (an X desktop's Xcursor.size, GNOME's, KDE's);
// nothing for the system's default.
std::optional<std::uint32_t> pointer_size_in_use();

// Whether choosing `size` changes anything. Keeping the size in use changes
// nothing, nor does the system's default while the scheme holds no size: a
// size that came from the desktop is the user's own and stays unrecorded,
// so the way back has nothing of it to put back.
bool pointer_size_changes(std::optional<std::uint32_t> size);

// Keeps the user's scheme unless it is kept already, then writes `size`
// into the cursor scheme, or removes the value for the system's default.
// Nothing is reloaded: whatever reloads the system cursors next applies it.
// False when the scheme could not be kept or the value not written (nothing
// is then written), or the size is 0 or above platform::LARGEST_POINTER_SIZE.
bool store_pointer_size(std::optional<std::uint32_t> size);

// store_pointer_size, then reloads the system cursors so the size applies
// at once; the reload's result.
bool set_pointer_size(std::optional<std::uint32_t> size);

// The same two, their lines written to `lines`: done, or why not, of the
// kind the failing step gives (unsupported for a size out of range).
Outcome<void> store_pointer_size(std::optional<std::uint32_t> size, DiagnosticSink& lines);
Outcome<void> set_pointer_size(std::optional<std::uint32_t> size, DiagnosticSink& lines);

}  // namespace quorvel
