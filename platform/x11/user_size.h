#pragma once

// The pointer size wherever the desktop reads it, beside the theme:
// Xcursor.size in the display's resources, GNOME's cursor-size setting when
// its schema exists and KDE's kcminputrc cursorSize when KDE is present. What
// was there before is kept in the stand-in's state folder until the size
// goes back to the system's default.

#include "platform/x11/connection.h"

#include <cstdint>
#include <optional>

namespace quorvel::platform::x11 {

// Makes `size` the pointer size, recording on the first change what each
// setting was. Without a size, puts every recorded setting back and forgets
// the record; with no record there is nothing to put back.
std::optional<Error> apply_pointer_size(Connection& connection, std::optional<std::uint32_t> size);

}  // namespace quorvel::platform::x11
