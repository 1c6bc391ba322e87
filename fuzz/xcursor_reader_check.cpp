/*
 * Reads an Xcursor file under a small budget and checks what comes back, then converts it and
 * reads the result again. An outcome carries whether the input was read and, when a rule is
 * broken, its text; an empty text means nothing was found. The frame counts gathered for each
 * nominal size in the first half are what the converted cursor is measured against in the second.
 */
#include "fuzz/fuzz_checks.h"

#include "formats/cursor_reader.h"
#include "formats/xcursor_reader.h"
#include "formats/xcursor_to_windows.h"

#include <map>

namespace quorvel::fuzzing {

Outcome check_xcursor_reader(std::span<const std::uint8_t> input) {
    // A smaller budget than the real one, so each input runs in moments.
    const XcursorLimits limits{1024, 1 << 20};
    const auto read = read_xcursor_file(input, limits);
    if (!read) return {false, read.failure().text.empty() ? "refused without a reason" : ""};
    std::int64_t pixels = 0;
    std::map<std::uint32_t, std::size_t> frames_per_size;
    for (const XcursorImage& image : read->images) {
        const CursorFrame& frame = image.frame;
        if (frame.image.empty()) return {true, "an image without pixels"};
        if (frame.hot_x >= frame.image.width() || frame.hot_y >= frame.image.height()) return {true, "a hot spot outside"};
        // Widened before the multiplication, so that the product is not computed as an int.
        pixels += std::int64_t{frame.image.width()} * frame.image.height();
        ++frames_per_size[image.nominal_size];
    }
    if (read->images.empty()) return {true, "read without an image"};
    if (pixels > limits.max_pixels) return {true, "more pixels than the budget"};

    // What an import makes of it must read back as the cursor it says it is.
    const auto converted = windows_cursor_of(*read);
    if (!converted) return {true, ""};
    const CursorReadResult back = read_cursor_file(converted->bytes);
    if (!back.ok()) return {true, "converted to a cursor that does not read back: " + back.error};
    if ((back.file.type == CursorFileType::animated) != converted->animated) return {true, "animated or not, wrongly"};
    std::size_t most_frames = 0;
    for (const auto& [size, count] : frames_per_size) {
        // Sizes past 256 do not count, as no Windows cursor holds them: three frames at 16 and
        // five at 300 make three.
        if (size <= 256) most_frames = std::max(most_frames, count);
    }
    const std::size_t frames = converted->animated ? back.file.frame_sizes.size() : 1;
    if (frames != most_frames) return {true, "converted with another number of frames"};
    return {true, ""};
}

}  // namespace quorvel::fuzzing
