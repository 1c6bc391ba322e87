#include "fuzz/fuzz_checks.h"

#include "formats/exif_orientation.h"

#include <algorithm>
#include <array>
#include <string>

namespace quorvel::fuzzing {

namespace {

// Turns a small image of distinct pixels as `orientation` says; every pixel
// must land somewhere, once, on an image of the turned shape.
std::string fault_in_turn(Orientation orientation) {
    constexpr int WIDTH = 3, HEIGHT = 2;
    RgbaImage stored(WIDTH, HEIGHT);
    for (int i = 0; i < WIDTH * HEIGHT; ++i) stored.set_pixel(i % WIDTH, i / WIDTH, {static_cast<std::uint8_t>(i), 0, 0, 255});
    const RgbaImage shown = upright(stored, orientation);
    const bool swapped = swaps_sides(orientation);
    if (shown.width() != (swapped ? HEIGHT : WIDTH) || shown.height() != (swapped ? WIDTH : HEIGHT)) {
        return "a turned image of the wrong shape";
    }
    std::array<int, WIDTH * HEIGHT> seen{};
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            const std::uint8_t index = shown.pixel(x, y).r;
            if (index >= seen.size() || seen[index]++ > 0) return "a turn that loses or repeats a pixel";
        }
    }
    return {};
}

}  // namespace

Outcome check_exif_orientation(std::span<const std::uint8_t> input) {
    // Each reader on every input, whatever its signature: none may read
    // past the end or loop, and each answers one of the eight values.
    bool found = false;
    for (const auto read : {jpeg_orientation, png_orientation, webp_orientation}) {
        const Orientation orientation = read(input);
        const auto value = static_cast<int>(orientation);
        if (value < 1 || value > 8) return {true, "an orientation outside 1..8: " + std::to_string(value)};
        if (auto fault = fault_in_turn(orientation); !fault.empty()) return {true, fault};
        found = found || orientation != Orientation::top_left;
    }
    return {found, ""};
}

}  // namespace quorvel::fuzzing
