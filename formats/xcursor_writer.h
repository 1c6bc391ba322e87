#pragma once

// The Xcursor file format as libXcursor reads it: a file header ("Xcur",
// its length 16, version 1.0 and the number of table entries), a table of
// contents of (type, subtype, position), then one image chunk per image.

#include "formats/xcursor_images.h"

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace quorvel {

// Named apart from libXcursor's own macros, which a file may include too.
inline constexpr std::uint32_t XCUR_FILE_HEADER_LENGTH = 16;
inline constexpr std::uint32_t XCUR_FILE_VERSION = 0x10000;
inline constexpr std::uint32_t XCUR_TOC_ENTRY_LENGTH = 12;
inline constexpr std::uint32_t XCUR_IMAGE_TYPE = 0xfffd0002;
inline constexpr std::uint32_t XCUR_IMAGE_HEADER_LENGTH = 36;
inline constexpr std::uint32_t XCUR_IMAGE_VERSION = 1;

// `images` in their order, without comments. The images come from
// xcursor_images_at or xcursor_theme_images, whose limits keep every count
// and position inside 32 bits.
std::vector<std::uint8_t> encode_xcursor(std::span<const XcursorImageChunk> images);

// The same file handed out in pieces, the table and then one image chunk at
// a time, for a writer that need not hold it whole; and its length.
using XcursorPieces = std::function<void(std::span<const std::uint8_t>)>;
void write_xcursor(std::span<const XcursorImageChunk> images, const XcursorPieces& out);
std::size_t xcursor_file_length(std::span<const XcursorImageChunk> images);

}  // namespace quorvel
