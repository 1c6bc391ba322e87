#include "fuzz/fuzz_checks.h"

#include "cursor_tools/cursor_frames.h"
#include "formats/gif_reader.h"
#include "formats/gif_outline.h"

namespace quorvel::fuzzing {

Outcome check_gif_reader(std::span<const std::uint8_t> input) {
    // The conversion's bound on the work is read from the outline, so the
    // reader must never compose more frames, or on a larger canvas, than it counts.
    const GifOutline outline = gif_outline(input);
    if (gif_composition_pixels(outline) > cursor_tools::MAX_COMPOSITION_PIXELS) return {false, ""};
    const std::uint64_t screen = std::uint64_t{outline.screen_width} * outline.screen_height;

    GifReader reader(input);
    std::uint64_t frames = 0;
    int width = 0, height = 0;
    while (reader.next_frame()) {
        const RgbaImage& frame = reader.frame();
        if (frame.empty()) return {true, "a frame without pixels"};
        if (frames > 0 && (frame.width() != width || frame.height() != height)) {
            return {true, "frames of different sizes"};
        }
        width = frame.width();
        height = frame.height();
        if (++frames > outline.frames) return {true, "more frames composed than the outline counts"};
        if (static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) > screen) {
            return {true, "a canvas larger than the outline's"};
        }
    }
    if (frames == 0 && reader.error().empty()) return {false, "no frame and no reason"};
    return {reader.error().empty(), ""};
}

}  // namespace quorvel::fuzzing
