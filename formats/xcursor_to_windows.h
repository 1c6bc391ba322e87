#pragma once

// One Xcursor file as a Windows cursor: a multi-size .cur for a still cursor,
// a multi-size .ani for an animated one, every nominal size the system can
// hold kept as an entry with its own hot spot.

#include "formats/outcome.h"
#include "formats/xcursor_reader.h"

#include <cstdint>
#include <string>
#include <vector>

namespace quorvel {

struct WindowsCursor {
    std::vector<std::uint8_t> bytes;
    bool animated = false;
    // What did not come along, one line each, for the user.
    std::vector<std::string> notes;
};

// Sizes are ordered from the smallest. A size above 256, or with an image
// above 256 pixels a side, is dropped with a note: no cursor entry holds it.
//
// A size with one image each makes a .cur. Otherwise the animation follows
// the size with the most frames (the largest of those, on a tie): its frame
// count and its delays, each rounded to jiffies and at least one, so a zero
// delay shows the frame as briefly as the format allows. A size with a
// different number of frames cannot be spread over those frames without
// showing pictures out of step, and is dropped with a note; each frame of the
// .ani holds every size kept, in a cursor of its own.
//
// unsupported when no size is left.
Outcome<WindowsCursor> windows_cursor_of(const XcursorFile& file);

}  // namespace quorvel
