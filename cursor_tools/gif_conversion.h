#pragma once

#include "engine/image_to_cursor.h"

#include <cstddef>
#include <filesystem>
#include <string>

class QWidget;

namespace quorvel::cursor_tools {

// How a GIF's conversion into an animated cursor ended.
struct GifConversion {
    enum Outcome { written, unreadable, too_few_frames, write_failed, cancelled } outcome;
    std::string error = {};  // why the GIF could not be read or the cursor written
    std::size_t frames = 0;
};

// Turns every frame of `gif` into a frame of the animated cursor `save`,
// its hot spot in the middle, under a progress dialog on `parent` that is
// gone when this returns (or throws): a box opened while it was still up
// would sit beneath it, with the keyboard going to its cancel button. Each
// frame shows for 100 ms, or with `own_delays` for as long as the GIF says.
GifConversion convert_gif(QWidget* parent, const std::filesystem::path& gif, const std::filesystem::path& save,
                          CursorSizes sizes, bool own_delays);

}  // namespace quorvel::cursor_tools
