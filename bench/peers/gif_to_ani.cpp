// One GIF to one 32x32 animated cursor in one process, through the calls
// the window's "动图转动态光标文件" makes, so the whole-process benchmark
// times Quorvel's animated conversion beside programs that are started once
// per file. Frames are shown for 100 ms with the hot spot in the middle, as
// the window writes them.
//
// Usage: quorvel_gif_to_ani IN.gif OUT.ani

#include "cursor_tools/cursor_frames.h"
#include "engine/animated_cursor.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: quorvel_gif_to_ani IN.gif OUT.ani\n");
        return 2;
    }
    // The engine reads a GIF itself: no Qt application object is needed,
    // and making one would time Qt's start rather than the conversion.
    const auto taken = quorvel::cursor_tools::take_cursor_frames(argv[1]);
    if (!taken.error.empty()) {
        std::fprintf(stderr, "quorvel_gif_to_ani: %s\n", taken.error.c_str());
        return 1;
    }
    const auto written = quorvel::write_animated_cursor(taken.frames, argv[2], 16, 16, 100, {});
    return written == quorvel::AnimationWrite::written ? 0 : 1;
}
