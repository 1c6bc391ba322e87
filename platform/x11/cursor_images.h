#pragma once

// Cursor files as libXcursor images: premultiplied ARGB with the hot spot,
// and for an animated cursor one image per step with its delay.

#include "platform/error.h"

#include "formats/cursor_at_size.h"
#include "formats/cursor_reader.h"

#include <X11/Xcursor/Xcursor.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace quorvel::platform::x11 {

struct ImagesDeleter {
    void operator()(XcursorImages* images) const { XcursorImagesDestroy(images); }
};
using CursorImages = std::unique_ptr<XcursorImages, ImagesDeleter>;

// The pointer sizes every theme holds (xcursor_theme_sizes).
inline constexpr auto THEME_SIZES = XCURSOR_THEME_SIZES;

// What the pointer shows: the cursor at exactly `size` pixels (up to 256,
// the largest a cursor file holds), every step of an animation.
Result<CursorImages> live_images(const CursorFile& file, int size);

// What a theme keeps: the cursor at each of THEME_SIZES and at every larger
// size the file draws, smallest first; for an animated cursor the whole
// animation at each size. libXcursor plays the size nearest the one a
// program asks for.
Result<CursorImages> theme_images(const CursorFile& file);

// The Xcursor file of `images`, built in memory: libXcursor writes a file
// four bytes at a time, which through stdio took longer than making the
// images. Nothing when libXcursor refuses the images.
std::optional<std::vector<std::uint8_t>> xcursor_file(const XcursorImages& images);

}  // namespace quorvel::platform::x11
