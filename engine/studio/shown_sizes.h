#pragma once

// Which image of a cursor file each system really shows, at each size it
// asks for, and whether that image has to be enlarged to get there (soft).
//
// Windows asks for 32 pixels times the display scaling (100 % to 200 %), or
// for the pointer size the user set, and its loader (LoadImage of a cursor
// file at a size) takes the largest image not larger than that, enlarged to
// it, and only when every image is larger the smallest of them, shrunk: a
// file of 32 and 64 is shown from its 32 at 48. X11: the project's theme
// writer stores each cursor at the nominal sizes of xcursor_theme_sizes,
// each made from the
// file's image that source_for_size picks for it; libXcursor then shows the
// nominal size nearest the size a program asks for, the smaller of two as
// near (XcursorFindBestSize keeps the first it meets, and the sizes are
// written smallest first), at its own size without scaling it.

#include "formats/cursor_layout.h"
#include "formats/cursor_reader.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace quorvel::studio {

enum class DisplaySystem { windows, x11 };

// One size a system asks a cursor for.
struct SizeRequest {
    DisplaySystem system = DisplaySystem::windows;
    int size = 32;           // pixels asked for
    int scale_percent = 0;   // Windows display scaling that asks for it; 0 for a pointer size
    std::string label;       // "Windows 150 %", "Windows 指针大小 64", "X11 48"
};

// Every request the preview rows show, in this order: Windows at 100, 125,
// 150, 175 and 200 % scaling (32, 40, 48, 56, 64), Windows at each of
// platform::WINDOWS_POINTER_SIZES, X11 at each of platform::LINUX_POINTER_SIZES.
const std::vector<SizeRequest>& size_requests();

// What a system shows for one request.
struct ShownImage {
    SizeRequest request;
    std::size_t image = 0;   // index into the images given (directory order)
    int image_size = 0;      // that image's longer side, as stored
    int shown_size = 0;      // the longer side on the screen
    bool enlarged = false;   // made by enlarging a smaller image: "放大 (模糊)"
};

// `nominal_sizes` (not empty): the longer sides of one cursor's images, or
// of one animation frame's, in directory order.
ShownImage shown_image(std::span<const int> nominal_sizes, const SizeRequest& request);
ShownImage shown_image(std::span<const CursorFrame> images, const SizeRequest& request);

// The image Windows' loader takes for `requested` among `nominal_sizes`
// (not empty).
std::size_t windows_chosen_image(std::span<const int> nominal_sizes, int requested);

// The nominal size libXcursor shows for `requested` among `nominal_sizes`
// (not empty, smallest first).
int xcursor_chosen_size(std::span<const int> nominal_sizes, int requested);

// shown_image for every request of size_requests(), of the file's images (an
// animation's first frame: every frame holds the same sizes or a check says
// otherwise). Empty for a file without images.
std::vector<ShownImage> shown_images(const CursorFile& file);
std::vector<ShownImage> shown_images(const CursorLayout& layout);

}  // namespace quorvel::studio
