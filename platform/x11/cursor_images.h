#pragma once

// Cursor files as libXcursor images, for the cursors X shows live; the
// images themselves and a theme's sizes are chosen in formats/xcursor_images.h.

#include "platform/error.h"

#include "formats/cursor_at_size.h"
#include "formats/cursor_reader.h"
#include "formats/xcursor_images.h"

#include <X11/Xcursor/Xcursor.h>

#include <memory>
#include <span>

namespace quorvel::platform::x11 {

struct ImagesDeleter {
    void operator()(XcursorImages* images) const { XcursorImagesDestroy(images); }
};
using CursorImages = std::unique_ptr<XcursorImages, ImagesDeleter>;

// The images as libXcursor holds them.
Result<CursorImages> x_images(std::span<const XcursorImageChunk> chunks);

// What the pointer shows: the cursor at exactly `size` pixels (up to 256,
// the largest a cursor file holds), every step of an animation.
Result<CursorImages> live_images(const CursorFile& file, int size);

}  // namespace quorvel::platform::x11
