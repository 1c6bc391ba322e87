#pragma once

#include <cstdint>
#include <filesystem>

namespace quorvel {

// The side of every cursor image the engine writes.
inline constexpr int CURSOR_SIZE = 32;

// Turns any image Qt can decode into a 32x32 static cursor file (4,286
// bytes) with the given hot spot, each coordinate 0..65535. Reports each step
// on the diagnostic stream; true once the file is written. A failure leaves
// any earlier file at `cursor_path` as it was.
bool image_to_cursor(const std::filesystem::path& image_path, const std::filesystem::path& cursor_path,
                     std::int64_t hot_x = 0, std::int64_t hot_y = 0);

namespace detail {

// The same into a file made by TemporaryFiles, which is filled in place and
// not flushed to the disk (for the frames of an animated cursor).
bool image_to_temporary_cursor(const std::filesystem::path& image_path, const std::filesystem::path& cursor_path,
                               std::int64_t hot_x, std::int64_t hot_y);

}  // namespace detail

}  // namespace quorvel
