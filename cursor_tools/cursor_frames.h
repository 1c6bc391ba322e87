#pragma once

#include "engine/animated_cursor.h"

#include <filesystem>
#include <string>
#include <vector>

namespace quorvel::cursor_tools {

struct CursorFrames {
    std::vector<AnimationFrame> frames;  // each a 32 x 32 RGBA image, in the file's order
    std::string error;                   // why taking frames out failed; empty when all came out
};

// Takes every frame out of an animation file, recognised by its content: a
// GIF as a browser shows each of its frames, any other image Qt reads as its
// own frames (a still image has one). Each frame is reduced to its 32 x 32
// cursor frame the moment it is taken out, with the very Lanczos step the
// animated cursor writer would apply to it, so the cursor file comes out the
// same while memory holds one full-size frame at a time.
CursorFrames take_cursor_frames(const std::filesystem::path& path);

}  // namespace quorvel::cursor_tools
