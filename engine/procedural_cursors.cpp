#include "engine/procedural_cursors.h"

#include "engine/image_to_cursor.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

namespace quorvel {

namespace {

constexpr Rgba CYAN{0, 212, 255, 0};
constexpr Rgba DEVELOPER_BLUE{0, 128, 255, 0};
constexpr int CENTRE = CURSOR_SIZE / 2;
constexpr int RADIUS = CURSOR_SIZE / 3;
constexpr int RING_HALF_WIDTH = 3;
constexpr int ARC_FRAMES = 12;
constexpr double ARC_STEP_DEGREES = 30.0;
constexpr double ARC_HALF_SPAN_DEGREES = 45.0;
constexpr int RING_FRAMES = 10;
constexpr std::uint32_t ARC_DELAY_MS = 80;
constexpr std::uint32_t RING_DELAY_MS = 100;

// Calls `light(angle)` for each pixel of the ring, the angle in degrees
// (0 to the right, 90 straight below); a pixel it answers with an alpha
// value is drawn in `colour`, saturated to 255.
template <typename Light>
RgbaImage ring_frame(Rgba colour, Light&& light) {
    RgbaImage frame(CURSOR_SIZE, CURSOR_SIZE);
    const int inner = (RADIUS - RING_HALF_WIDTH) * (RADIUS - RING_HALF_WIDTH);
    const int outer = (RADIUS + RING_HALF_WIDTH) * (RADIUS + RING_HALF_WIDTH);
    for (int y = 0; y < CURSOR_SIZE; ++y) {
        for (int x = 0; x < CURSOR_SIZE; ++x) {
            const int dx = x - CENTRE;
            const int dy = y - CENTRE;
            const int d2 = dx * dx + dy * dy;
            if (d2 < inner || d2 > outer) continue;
            // Multiplying before dividing by pi puts the diagonals at exactly 45 degrees.
            const double angle = std::atan2(dy, dx) * 180.0 / std::numbers::pi;
            if (const auto alpha = light(angle)) {
                colour.a = static_cast<std::uint8_t>(std::min<long>(*alpha, 255));
                frame.set_pixel(x, y, colour);
            }
        }
    }
    return frame;
}

std::vector<AnimationFrame> moving_arc_frames(Rgba colour) {
    std::vector<AnimationFrame> frames;
    for (int k = 0; k < ARC_FRAMES; ++k) {
        const double head = ARC_STEP_DEGREES * k;
        frames.push_back(ring_frame(colour, [head](double angle) -> std::optional<long> {
            if (angle < head - ARC_HALF_SPAN_DEGREES || angle > head + ARC_HALF_SPAN_DEGREES) return std::nullopt;
            return static_cast<long>((ARC_HALF_SPAN_DEGREES - std::abs(angle - head)) / ARC_HALF_SPAN_DEGREES * 255);
        }));
    }
    return frames;
}

std::vector<AnimationFrame> filling_ring_frames(Rgba colour) {
    std::vector<AnimationFrame> frames;
    for (int k = 1; k <= RING_FRAMES; ++k) {
        const double filled = 360.0 * (10 * k) / 100;  // degrees lit, growing to the full circle
        frames.push_back(ring_frame(colour, [filled](double angle) -> std::optional<long> {
            if (!(filled > 0 && angle <= filled)) return std::nullopt;
            // Above the centre row the angle is negative and the value passes 255.
            return static_cast<long>((filled - angle) / filled * 255);
        }));
    }
    return frames;
}

}  // namespace

std::vector<AnimationFrame> generate_loading_frames() { return moving_arc_frames(CYAN); }
std::vector<AnimationFrame> generate_appstarting_frames() { return filling_ring_frames(CYAN); }
std::vector<AnimationFrame> generate_kaifaze_loading_frames() { return moving_arc_frames(DEVELOPER_BLUE); }
std::vector<AnimationFrame> generate_kaifaze_appstarting_frames() { return filling_ring_frames(DEVELOPER_BLUE); }

bool create_loading_cursor(const std::filesystem::path& output_path) {
    return create_animated_cursor(generate_loading_frames, output_path, 16, 16, ARC_DELAY_MS);
}

bool create_appstarting_cursor(const std::filesystem::path& output_path) {
    return create_animated_cursor(generate_appstarting_frames, output_path, 16, 16, RING_DELAY_MS);
}

bool create_kaifaze_loading_cursor(const std::filesystem::path& output_path) {
    return create_animated_cursor(generate_kaifaze_loading_frames, output_path, 16, 16, ARC_DELAY_MS);
}

bool create_kaifaze_appstarting_cursor(const std::filesystem::path& output_path) {
    return create_animated_cursor(generate_kaifaze_appstarting_frames, output_path, 16, 16, RING_DELAY_MS);
}

}  // namespace quorvel
