#pragma once

#include "engine/animated_cursor.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace quorvel::cursor_tools {

struct CursorFrames {
    // In the file's order. Single size: each a 32 x 32 RGBA image. Multi-size:
    // each frame as composed when no side exceeds 256, otherwise every size
    // resampled from it (a SizedFrame).
    std::vector<AnimationFrame> frames;
    std::string error;                   // why taking frames out failed; empty when all came out
    bool cancelled = false;              // the progress callback stopped the work
    // A GIF's: how long each frame shows, in milliseconds, in the frames'
    // order. Empty for any other animation, which says nothing of its own.
    std::vector<std::uint32_t> delays_ms = {};
};

// Told after each frame is taken out: how many so far, and how many the file
// holds (0 when its format does not say). Returning false stops the work.
using FrameProgress = std::function<bool(std::size_t taken, std::size_t total)>;

// An animation that would need more pixels than this composed and shrunk is
// refused before its first frame is decoded: a few kilobytes of GIF can
// announce minutes of work.
inline constexpr std::uint64_t MAX_COMPOSITION_PIXELS = std::uint64_t{1} << 30;

// Takes every frame out of an animation file, recognised by its content: a
// GIF as a browser shows each of its frames, any other image Qt reads as its
// own frames (a still image has one). Each frame is reduced to what the
// cursor needs of it the moment it is taken out, with the very Lanczos steps
// the animated cursor writer would apply to it, so the cursor file comes out
// the same while memory holds one full-size frame at a time: the 32 x 32
// frame for a single-size cursor; for a multi-size one, every size resampled
// from the frame itself, or the frame as it is when that is no larger.
// The file is read once, whole.
CursorFrames take_cursor_frames(const std::filesystem::path& path, const FrameProgress& progress = {},
                                CursorSizes sizes = CursorSizes::single);

}  // namespace quorvel::cursor_tools
