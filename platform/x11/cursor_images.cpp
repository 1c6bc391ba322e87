#include "platform/x11/cursor_images.h"

#include "platform/posix/desktop.h"

#include "formats/xcursor_images.h"

#include <algorithm>

namespace quorvel::platform::x11 {

Result<CursorImages> x_images(std::span<const XcursorImageChunk> chunks) {
    CursorImages images(XcursorImagesCreate(static_cast<int>(chunks.size())));
    if (!images) return posix::windows_error(posix::WINDOWS_SUCCESS, "out of memory for the cursor images");
    for (const XcursorImageChunk& chunk : chunks) {
        XcursorImage* image = XcursorImageCreate(static_cast<int>(chunk.width), static_cast<int>(chunk.height));
        if (!image) return posix::windows_error(posix::WINDOWS_SUCCESS, "the cursor image is too large for X");
        image->size = chunk.nominal_size;
        image->xhot = chunk.xhot;
        image->yhot = chunk.yhot;
        image->delay = chunk.delay_ms;
        std::copy(chunk.pixels.begin(), chunk.pixels.end(), image->pixels);
        images->images[images->nimage++] = image;
    }
    return images;
}

Result<CursorImages> live_images(const CursorFile& file, int size) {
    const auto chunks = xcursor_images_at(file, size);
    if (!chunks) return posix::windows_error(posix::WINDOWS_SUCCESS, chunks.failure().text);
    return x_images(*chunks);
}

}  // namespace quorvel::platform::x11
