#pragma once

#include "formats/cursor_reader.h"
#include "formats/cursor_sizes.h"
#include "formats/rgba_image.h"
#include "engine/image_to_cursor.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace quorvel {

// A frame already resampled from its source to every size of
// MULTI_CURSOR_SIZES, in that order: what a reader of large frames keeps in
// place of the frames themselves.
struct SizedFrame {
    std::vector<RgbaImage> images;
};

// One frame of an animation: pixels at hand, an image file to decode, or
// every size of a multi-size frame.
using AnimationFrame = std::variant<RgbaImage, std::filesystem::path, SizedFrame>;

// Makes the frames of an animation when asked; called once.
using FrameProducer = std::function<std::vector<AnimationFrame>()>;

// Told after each frame has become a cursor frame: how many so far, of how
// many. Returning false stops the writing.
using WriteProgress = std::function<bool(std::size_t written, std::size_t total)>;

// No real animated cursor has more than a few hundred steps; far more is a
// file built to stall the program (each frame costs two temporary files and
// a 4 KB cursor inside the result), so it is refused before any work.
inline constexpr std::size_t MAX_ANIMATION_FRAMES = 1000;

// Every frame of a multi-size animation holds all six sizes; beyond this
// many the file would hold more than the cursor reader reads from one file
// (on Linux the desktop's own loader), so a file the program cannot use
// itself is refused before any work.
inline constexpr std::size_t MAX_MULTI_SIZE_ANIMATION_FRAMES =
    static_cast<std::size_t>(MAX_CURSOR_FILE_PIXELS / multi_cursor_pixels());

// The most frames an animation of `sizes` may have.
std::size_t max_animation_frames(CursorSizes sizes);

// Why `frames` frames are refused, for the diagnostic line and the user.
std::string too_many_frames(std::size_t frames, CursorSizes sizes = CursorSizes::single);

enum class AnimationWrite { written, failed, cancelled };

// How a write ended, and when it failed, why: the line the diagnostic
// stream was given.
struct AnimationWriteResult {
    AnimationWrite status = AnimationWrite::failed;
    std::string reason;

    bool operator==(AnimationWrite other) const { return status == other; }
};

// Writes an animated cursor of 2 to MAX_ANIMATION_FRAMES frames, every
// frame shown for `delay` milliseconds and with the given hot spot. Single
// size: each frame squeezed to 32x32 and passed through image_to_cursor by
// way of temporary PNG and CUR files, none of which outlives the call.
// Multi-size: each frame's cursor holds every size, resampled from the
// frame as given (a SizedFrame's images are taken as they are), with the
// hot spot scaled as image_to_cursor scales it. A failure or a cancel leaves
// any earlier file at `output_path` as it was.
AnimationWriteResult write_animated_cursor(const std::vector<AnimationFrame>& frames,
                                           const std::filesystem::path& output_path, std::int64_t hot_x,
                                           std::int64_t hot_y, std::uint32_t delay, const WriteProgress& progress,
                                           CursorSizes sizes = CursorSizes::single);

// The same with each frame shown for its own time: `delays_ms` holds one
// delay in milliseconds per frame, each stored as its nearest jiffy
// (jiffies_from_milliseconds), as a GIF's frames keep their own delays.
AnimationWriteResult write_animated_cursor(const std::vector<AnimationFrame>& frames,
                                           const std::filesystem::path& output_path, std::int64_t hot_x,
                                           std::int64_t hot_y, std::span<const std::uint32_t> delays_ms,
                                           const WriteProgress& progress, CursorSizes sizes = CursorSizes::single);

// The same without progress; true once the file is written.
bool create_animated_cursor(const std::vector<AnimationFrame>& frames, const std::filesystem::path& output_path,
                            std::int64_t hot_x = 16, std::int64_t hot_y = 16, std::uint32_t delay = 100);

// The same with frames made by `produce`, whose failure is reported like
// any other failure of the call.
bool create_animated_cursor(const FrameProducer& produce, const std::filesystem::path& output_path,
                            std::int64_t hot_x = 16, std::int64_t hot_y = 16, std::uint32_t delay = 100);

}  // namespace quorvel
