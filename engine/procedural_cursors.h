#pragma once

// Animated cursors drawn from nothing: a moving arc for "busy" and a filling
// ring for "starting", in the program's cyan and in the developer theme's
// blue. Each producer returns new 32x32 RGBA frames; each create_ operation
// writes them as an animated cursor with the hot spot in the centre.

#include "engine/animated_cursor.h"

#include <filesystem>
#include <vector>

namespace quorvel {

std::vector<AnimationFrame> generate_loading_frames();
std::vector<AnimationFrame> generate_appstarting_frames();
std::vector<AnimationFrame> generate_kaifaze_loading_frames();
std::vector<AnimationFrame> generate_kaifaze_appstarting_frames();

bool create_loading_cursor(const std::filesystem::path& output_path);
bool create_appstarting_cursor(const std::filesystem::path& output_path);
bool create_kaifaze_loading_cursor(const std::filesystem::path& output_path);
bool create_kaifaze_appstarting_cursor(const std::filesystem::path& output_path);

}  // namespace quorvel
