#include "fuzz/fuzz_checks.h"

#include "formats/cursor_reader.h"

namespace quorvel::fuzzing {

Outcome check_cursor_reader(std::span<const std::uint8_t> input) {
    const auto result = read_cursor_file(input);
    // A read of fewer pixels may pass what decoding finds damaged, never the
    // other way round.
    const auto outline = read_cursor_file(input, {CursorPixels::none});
    const auto shown = read_cursor_file(input, {CursorPixels::shown, 48});
    if (result.ok() && !shown.ok()) return {true, "read whole, but refused for a preview"};
    if (shown.ok() && !outline.ok()) return {true, "read for a preview, but its structure is refused"};
    if (!result.ok()) return {false, ""};
    // What the reader hands out must hold together.
    const CursorFile& file = result.file;
    if (file.frames.empty()) return {true, "read without a frame"};
    for (const auto& frame : file.frames) {
        if (frame.image.empty()) return {true, "a frame without pixels"};
    }
    if (file.sequence.size() != file.rates_jiffies.size()) return {true, "a sequence and rates of different lengths"};
    for (std::uint32_t index : file.sequence) {
        if (index >= file.frames.size()) return {true, "a sequence entry past the last frame"};
    }
    return {true, ""};
}

}  // namespace quorvel::fuzzing
