#pragma once

// Reads one Xcursor file of unknown origin, the form every Linux cursor theme
// keeps each cursor in:
//   header: "Xcur", header size (16), version, ntoc, then ntoc entries of
//           {type, subtype, position} at the end of the header;
//   image chunk (type 0xfffd0002, subtype its nominal size): header size 36,
//           type, nominal size, version, width, height, xhot, yhot, delay (ms),
//           then width * height premultiplied ARGB pixels, 32-bit little-endian.
// Other chunks (comments) are passed over. Any input gives the images or a
// failure; nothing is read out of bounds, and the pixels allocated stay
// within the limits below whatever the file claims.

#include "formats/cursor_reader.h"
#include "formats/outcome.h"
#include "formats/rgba_image.h"

#include <cstdint>
#include <span>
#include <vector>

namespace quorvel {

struct XcursorImage {
    // The pointer size the image is drawn for; a theme lists several.
    std::uint32_t nominal_size = 0;
    // Straight RGBA, with the hot spot inside it.
    CursorFrame frame;
    // How long the image shows before the next of its size, in milliseconds.
    // Kept as stored, 0 included: what a zero means is the animation's choice.
    std::uint32_t delay_ms = 0;
};

struct XcursorFile {
    // Image chunks in the order of the table: the images of one nominal size
    // are the frames of its animation, in that order.
    std::vector<XcursorImage> images;
};

// What one file may cost, kept apart from damage in the file: passing one
// fails as too_large.
struct XcursorLimits {
    // Real themes list five to eight sizes of up to 64 frames each, a few
    // hundred entries; a table of thousands of tiny images costs far more
    // in bookkeeping than in pixels.
    std::uint32_t max_toc_entries = 8192;
    // Every image of the file together, as for the cursor reader.
    std::int64_t max_pixels = MAX_CURSOR_FILE_PIXELS;
};

// Each side of an image is at most this, as the X library reading themes takes it.
inline constexpr std::uint32_t XCURSOR_MAX_SIDE = 0x7fff;

// cut_short: the file ends inside its header, table or an image.
// damaged: not "Xcur", a header or table that contradicts itself, a chunk
// whose header disagrees with its table entry, a side of 0 or above
// XCURSOR_MAX_SIDE, a hot spot beyond the image, or no image at all.
// A hot spot on the image's right or bottom edge, which the X library takes,
// is moved onto its last column or row, where a Windows cursor can hold it.
Outcome<XcursorFile> read_xcursor_file(std::span<const std::uint8_t> bytes, const XcursorLimits& limits = {});

// Whether the bytes begin as an Xcursor file does.
bool is_xcursor_file(std::span<const std::uint8_t> bytes);

}  // namespace quorvel
