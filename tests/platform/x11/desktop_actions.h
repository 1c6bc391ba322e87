#pragma once

// What the real-window tests do on the desktop: drop a file on a window, as
// a file manager would, and look at the pointer a fresh program gets.

#include <QPoint>

#include <cstdint>
#include <filesystem>
#include <vector>

class QWidget;

namespace quorvel::testing {

// Drops `path` on `target` at `at`: the drag enters (and must be accepted), then drops.
void drop_path(QWidget& target, const std::filesystem::path& path, QPoint at = QPoint(10, 10));

// The centre pixel of the pointer a newly started program shows for `name`:
// a connection of its own (so it reads the theme settings afresh) loads the
// name through libXcursor, sets it on a window under the pointer, and asks
// XFixes what the pointer shows. 0 without a display.
std::uint32_t pointer_centre_for(const char* name);

// The centre pixel of each frame the theme `theme` holds for `name` at
// `size`, as libXcursor reads them from the theme's files (a pointer that
// plays an animation shows whichever frame is due).
std::vector<std::uint32_t> theme_frame_centres(const char* name, const char* theme, int size);

}  // namespace quorvel::testing
