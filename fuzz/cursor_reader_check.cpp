#include "fuzz/fuzz_checks.h"

#include "formats/cursor_reader.h"

namespace quorvel::fuzzing {

Outcome check_cursor_reader(std::span<const std::uint8_t> input) {
    const auto result = read_cursor_file(input);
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
