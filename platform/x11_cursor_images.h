#pragma once

// Cursor files as libXcursor images: premultiplied ARGB with the hot spot,
// and for an animated cursor one image per step with its delay.

#include "platform/error.h"

#include "engine/formats/cursor_reader.h"

#include <X11/Xcursor/Xcursor.h>

#include <memory>

namespace quorvel::platform::x11 {

struct ImagesDeleter {
    void operator()(XcursorImages* images) const { XcursorImagesDestroy(images); }
};
using CursorImages = std::unique_ptr<XcursorImages, ImagesDeleter>;

// What the pointer shows: the image nearest to `size`, and for an animated
// cursor every step, each frame at its image nearest to `size`.
Result<CursorImages> live_images(const CursorFile& file, int size);

// What a theme keeps: every size of the file; for an animated cursor every
// step at every size its frames have, one image per size per step.
Result<CursorImages> theme_images(const CursorFile& file);

}  // namespace quorvel::platform::x11
