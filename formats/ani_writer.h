#pragma once

// Animated cursor files in the layout the system's loader reads:
//   RIFF "ACON" { anih(36) rate(4n) LIST "fram" { icon(cur 1) ... icon(cur n) } }

#include <cstdint>
#include <span>
#include <vector>

namespace quorvel {

// Display rates are counted in jiffies (1/60 s). Rounded to the nearest
// jiffy, and never 0, which would stop the animation.
std::uint32_t jiffies_from_milliseconds(std::uint32_t milliseconds);

// Packs complete cursor files, one per frame and shown in this order, each
// for `rate_jiffies`.
std::vector<std::uint8_t> encode_ani(std::span<const std::vector<std::uint8_t>> cursor_files,
                                     std::uint32_t rate_jiffies);

// The same with a rate of its own for each frame (`rates_jiffies` holds one
// per file); the header's default rate is the first frame's.
std::vector<std::uint8_t> encode_ani(std::span<const std::vector<std::uint8_t>> cursor_files,
                                     std::span<const std::uint32_t> rates_jiffies);

}  // namespace quorvel
