#pragma once

#include "engine/formats/rgba_image.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <variant>
#include <vector>

namespace quorvel {

// One frame of an animation: pixels at hand, or an image file to decode.
using AnimationFrame = std::variant<RgbaImage, std::filesystem::path>;

// Makes the frames of an animation when asked; called once.
using FrameProducer = std::function<std::vector<AnimationFrame>()>;

// Writes an animated cursor of at least two frames, each squeezed to 32x32,
// every frame shown for `delay` milliseconds and with the given hot spot.
// Each frame passes through image_to_cursor by way of temporary PNG and CUR
// files, none of which outlives the call. True once the file is written.
bool create_animated_cursor(const std::vector<AnimationFrame>& frames, const std::filesystem::path& output_path,
                            std::int64_t hot_x = 16, std::int64_t hot_y = 16, std::uint32_t delay = 100);

// The same with frames made by `produce`, whose failure is reported like
// any other failure of the call.
bool create_animated_cursor(const FrameProducer& produce, const std::filesystem::path& output_path,
                            std::int64_t hot_x = 16, std::int64_t hot_y = 16, std::uint32_t delay = 100);

}  // namespace quorvel
