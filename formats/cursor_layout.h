#pragma once

// Where everything of a cursor file sits in its bytes: each directory entry
// with its hot-spot fields and its image's size as the image itself states
// it, and for an animated cursor each frame's icon chunk and the header,
// rate and sequence chunks. Made for changes that must keep every other
// byte as it is (a hot spot set on every size and frame) and for checks that
// need no pixel decoded. Every offset is checked against the bytes once,
// here.

#include "formats/outcome.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace quorvel {

// One ICONDIRENTRY and the image it points to.
struct CursorEntryLayout {
    std::size_t entry_offset = 0;  // of the ICONDIRENTRY, from the start of the whole file
    std::size_t image_offset = 0;  // dwImageOffset, from the start of the whole file
    std::size_t image_size = 0;    // dwBytesInRes
    // The image's sides as its BITMAPINFOHEADER (colour rows only) or PNG
    // IHDR says: the directory's one-byte sides cannot hold 256 and may lie.
    int width = 0;
    int height = 0;
    bool png = false;
    // wXHotspot and wYHotspot; of an icon's entry, the image's centre, which
    // the system takes for it.
    std::uint16_t hot_x = 0;
    std::uint16_t hot_y = 0;
};

// One CUR container: a whole .cur file, or one "icon" chunk of an .ani.
struct CursorIconLayout {
    std::size_t offset = 0;  // of its ICONDIR, from the start of the whole file
    std::size_t size = 0;    // the container's bytes (the chunk's ckSize for an .ani frame)
    std::vector<CursorEntryLayout> entries;  // directory order
    // False for an icon (idType 1), which an .ani may hold as a frame: its
    // entries' bytes 4-7 are planes and depth, and the system takes the
    // image's centre for its hot spot.
    bool cursor = true;

    // The entry of the longest side (the first of those when several tie).
    std::size_t largest() const;
};

struct CursorLayout {
    bool animated = false;
    // A .cur: one icon. An .ani: one per "icon" chunk of LIST "fram", in order.
    std::vector<CursorIconLayout> icons;
    // .ani only: the "anih" fields that must agree with the chunks.
    std::uint32_t header_frames = 0;  // nFrames
    std::uint32_t header_steps = 0;   // nSteps
    std::uint32_t default_rate = 0;   // iDispRate, jiffies
    bool has_sequence_flag = false;   // AF_SEQUENCE in fl
    // .ani only, as stored; empty where the file has no such chunk.
    std::vector<std::uint32_t> rates;     // "rate", jiffies per step
    std::vector<std::uint32_t> sequence;  // "seq ", a frame index per step

    // The entry of the longest side among every icon's (the first of those
    // when several tie): the image a hot spot is chosen on.
    const CursorEntryLayout& largest() const;
};

// The layout of a .cur or an .ani. Refused with its kind: not a cursor
// (a whole icon file, whose entries hold no hot spot, included) as
// `unsupported`, a
// structure that stops before its end as `cut_short`, one that contradicts
// itself as `damaged`, more entries or frames than any real cursor holds as
// `too_large`.
Outcome<CursorLayout> cursor_layout(std::span<const std::uint8_t> bytes);

}  // namespace quorvel
