#pragma once

// Reads cursor and icon files of unknown origin: CUR and ICO containers whose
// images are bitmaps with an AND mask or PNG streams, and animated cursors
// (RIFF "ACON" with "anih", optional "rate" and "seq " chunks and a
// LIST "fram" of "icon" chunks). Any input gives either the file or a clear
// error: the reader never reads out of bounds, and the pixels it allocates
// stay below a fixed budget whatever the file claims.

#include "formats/outcome.h"
#include "formats/rgba_image.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace quorvel {

// The most pixels the reader decodes from one file, every image of every
// frame together: far beyond any real cursor, and a bound on what a hostile
// file can make it allocate.
inline constexpr std::int64_t MAX_CURSOR_FILE_PIXELS = 16 * 1024 * 1024;

// The largest cursor file taken at all: a larger one is refused before it
// is read. No cursor within the pixel budget above comes near it.
inline constexpr std::uintmax_t MAX_CURSOR_FILE_BYTES = 64u << 20;

struct CursorFrame {
    RgbaImage image;
    // Counted in pixels from the top-left corner. Icons have none of their
    // own; the system uses their centre, and so do we.
    std::uint16_t hot_x = 0;
    std::uint16_t hot_y = 0;
    // Bits a pixel as stored: 32 for a PNG image. Of two images the same
    // size, the deeper shows the picture better.
    std::uint16_t bits_per_pixel = 32;
};

enum class CursorFileType { icon, cursor, animated };

struct CursorFile {
    CursorFileType type = CursorFileType::cursor;
    // Icon and cursor files: every image of the directory, in directory order.
    // Animated cursors: one per frame, the largest image of the frame's icon.
    std::vector<CursorFrame> frames;
    // Animated cursors only, one entry per frame: every image of the frame's
    // icon, in directory order, for a display that picks its own size.
    std::vector<std::vector<CursorFrame>> frame_sizes;
    // Animated cursors only, one entry per animation step: the frame shown
    // and for how long, in jiffies (1/60 s).
    std::vector<std::uint32_t> sequence;
    std::vector<std::uint32_t> rates_jiffies;
};

// How much of a file's pictures a read decodes. Every way reads the whole
// structure and counts each image's stored size against the budget, so all
// of them refuse the same files, but for damage inside an embedded PNG's
// compressed pixels, which only decoding that image finds.
enum class CursorPixels {
    every,  // every image, whole
    // Of each image directory only its largest image, the one a preview
    // shows: `frames` (and each `frame_sizes` entry) holds that one alone, a
    // large PNG one averaged in blocks while read, its sides staying at
    // least four times `shown_side`. Hot spots stay in stored pixels.
    shown,
    // No pixel at all: what a file is and whether it holds together, as
    // fast as its bytes can be walked. The frames carry hot spots and
    // depths over empty images.
    none,
};

struct CursorReadOptions {
    CursorPixels pixels = CursorPixels::every;
    int shown_side = 0;
};

// The file, or why it is refused: cut_short where it stops before its
// structure does, too_large past the pixel budget, unsupported for a form
// this reader does not take, damaged for the rest.
Outcome<CursorFile> read_cursor(std::span<const std::uint8_t> bytes, CursorReadOptions options = {});

// The same as a file and a text, for callers that have not moved to
// read_cursor yet; it goes once they all have.
struct CursorReadResult {
    CursorFile file;
    std::string error;  // empty when `file` holds the content
    bool ok() const { return error.empty(); }
};
CursorReadResult read_cursor_file(std::span<const std::uint8_t> bytes, CursorReadOptions options = {});

}  // namespace quorvel
