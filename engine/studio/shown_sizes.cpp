#include "engine/studio/shown_sizes.h"

#include "formats/cursor_at_size.h"
#include "platform/platform.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>

namespace quorvel::studio {

namespace {

// Windows' classic cursor size, which display scaling multiplies.
constexpr int WINDOWS_BASE_SIZE = 32;
constexpr std::array<int, 5> WINDOWS_SCALINGS{100, 125, 150, 175, 200};

std::vector<SizeRequest> make_requests() {
    std::vector<SizeRequest> requests;
    for (const int percent : WINDOWS_SCALINGS) {
        requests.push_back({DisplaySystem::windows, WINDOWS_BASE_SIZE * percent / 100, percent,
                            "Windows " + std::to_string(percent) + " %"});
    }
    for (const std::uint32_t size : platform::WINDOWS_POINTER_SIZES) {
        requests.push_back({DisplaySystem::windows, static_cast<int>(size), 0,
                            "Windows 指针大小 " + std::to_string(size)});
    }
    for (const std::uint32_t size : platform::LINUX_POINTER_SIZES) {
        requests.push_back({DisplaySystem::x11, static_cast<int>(size), 0, "X11 " + std::to_string(size)});
    }
    return requests;
}

}  // namespace

const std::vector<SizeRequest>& size_requests() {
    static const std::vector<SizeRequest> requests = make_requests();
    return requests;
}

int xcursor_chosen_size(std::span<const int> nominal_sizes, int requested) {
    // Only a strictly nearer size replaces the one found first.
    int best = nominal_sizes.front();
    for (const int size : nominal_sizes) {
        if (std::abs(size - requested) < std::abs(best - requested)) best = size;
    }
    return best;
}

std::size_t windows_chosen_image(std::span<const int> nominal_sizes, int requested) {
    // The largest image not larger than asked, else the smallest larger one;
    // of equal sizes the first in the directory.
    std::optional<std::size_t> below, above;
    for (std::size_t i = 0; i < nominal_sizes.size(); ++i) {
        const int side = nominal_sizes[i];
        if (side <= requested && (!below || side > nominal_sizes[*below])) below = i;
        if (side > requested && (!above || side < nominal_sizes[*above])) above = i;
    }
    return below ? *below : *above;
}

ShownImage shown_image(std::span<const int> nominal_sizes, const SizeRequest& request) {
    ShownImage shown{request, 0, 0, request.size, false};
    if (request.system == DisplaySystem::windows) {
        shown.image = windows_chosen_image(nominal_sizes, request.size);
    } else {
        // The theme holds the cursor at its nominal sizes, each made by the
        // theme writer's rule, and libXcursor shows one of those as it is.
        shown.shown_size = xcursor_chosen_size(xcursor_theme_sizes(nominal_sizes), request.size);
        shown.image = source_for_size(nominal_sizes, shown.shown_size);
    }
    shown.image_size = nominal_sizes[shown.image];
    shown.enlarged = shown.image_size < shown.shown_size;
    return shown;
}

ShownImage shown_image(std::span<const CursorFrame> images, const SizeRequest& request) {
    std::vector<int> sides;
    for (const CursorFrame& frame : images) sides.push_back(nominal_size(frame.image));
    return shown_image(sides, request);
}

namespace {

std::vector<ShownImage> for_every_request(std::span<const int> nominal_sizes) {
    std::vector<ShownImage> shown;
    if (nominal_sizes.empty()) return shown;
    for (const SizeRequest& request : size_requests()) shown.push_back(shown_image(nominal_sizes, request));
    return shown;
}

}  // namespace

std::vector<ShownImage> shown_images(const CursorFile& file) {
    const std::span<const CursorFrame> images =
        file.type == CursorFileType::animated && !file.frame_sizes.empty() ? std::span<const CursorFrame>(file.frame_sizes.front())
                                                                           : std::span<const CursorFrame>(file.frames);
    std::vector<int> sides;
    for (const CursorFrame& frame : images) sides.push_back(nominal_size(frame.image));
    return for_every_request(sides);
}

std::vector<ShownImage> shown_images(const CursorLayout& layout) {
    std::vector<int> sides;
    if (!layout.icons.empty()) {
        for (const CursorEntryLayout& entry : layout.icons.front().entries) sides.push_back(std::max(entry.width, entry.height));
    }
    return for_every_request(sides);
}

}  // namespace quorvel::studio
