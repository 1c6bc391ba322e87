// libFuzzer entry point for the cursor file reader, the parser every cursor
// file from a theme folder or a file dialog goes through. Sanitizers catch
// bad reads; libFuzzer's own limits catch hangs and runaway allocations.

#include "engine/formats/cursor_reader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto result = quorvel::read_cursor_file({data, size});
    if (result.ok()) {
        // What the reader hands out must hold together.
        if (result.file.frames.empty()) std::abort();
        for (const auto& frame : result.file.frames) {
            if (frame.image.empty()) std::abort();
        }
        if (result.file.sequence.size() != result.file.rates_jiffies.size()) std::abort();
        for (std::uint32_t index : result.file.sequence) {
            if (index >= result.file.frames.size()) std::abort();
        }
    } else if (result.error.empty()) {
        std::abort();
    }
    return 0;
}
