#include "platform/x11_cursor_images.h"

#include "platform/posix_desktop.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <vector>

namespace quorvel::platform::x11 {

namespace {

constexpr std::uint64_t MILLISECONDS_PER_SECOND = 1000;
constexpr std::uint64_t JIFFIES_PER_SECOND = 60;

struct Step {
    const CursorFrame* frame;
    std::uint32_t delay_ms;
    // The size libXcursor files the image under: the image's own, or for an
    // animation kept at several sizes the size whose animation it belongs to.
    int nominal = 0;
};

int nominal_size(const RgbaImage& image) { return std::max(image.width(), image.height()); }

// The image nearest to `size`; of two as near, the larger, which shrinks better.
const CursorFrame& nearest(const std::vector<CursorFrame>& images, int size) {
    const auto distance = [size](const CursorFrame& frame) { return std::abs(nominal_size(frame.image) - size); };
    const CursorFrame* best = &images.front();
    for (const CursorFrame& frame : images) {
        if (distance(frame) < distance(*best) ||
            (distance(frame) == distance(*best) && nominal_size(frame.image) > nominal_size(best->image))) {
            best = &frame;
        }
    }
    return *best;
}

std::uint32_t premultiplied_argb(const std::uint8_t* rgba) {
    const std::uint32_t a = rgba[3];
    const auto scaled = [a](std::uint32_t channel) { return (channel * a + 127) / 255; };
    return a << 24 | scaled(rgba[0]) << 16 | scaled(rgba[1]) << 8 | scaled(rgba[2]);
}

XcursorImage* x_image(const Step& step) {
    const RgbaImage& image = step.frame->image;
    XcursorImage* out = XcursorImageCreate(image.width(), image.height());
    if (!out) return nullptr;
    out->size = static_cast<XcursorDim>(step.nominal ? step.nominal : nominal_size(image));
    // X refuses a hot spot outside the image; Windows keeps it at the edge.
    out->xhot = std::min<XcursorDim>(step.frame->hot_x, out->width - 1);
    out->yhot = std::min<XcursorDim>(step.frame->hot_y, out->height - 1);
    out->delay = step.delay_ms;
    const auto bytes = image.bytes();
    for (std::size_t i = 0; i < static_cast<std::size_t>(image.width()) * static_cast<std::size_t>(image.height()); ++i) {
        out->pixels[i] = premultiplied_argb(&bytes[i * 4]);
    }
    return out;
}

Result<CursorImages> images_of(const std::vector<Step>& steps) {
    CursorImages images(XcursorImagesCreate(static_cast<int>(steps.size())));
    if (!images) return posix::windows_error(posix::WINDOWS_SUCCESS, "out of memory for the cursor images");
    for (const Step& step : steps) {
        XcursorImage* image = step.frame->image.empty() ? nullptr : x_image(step);
        // The reader's limits keep every image well inside X's; this is the
        // same refusal the system's loader gives a file it cannot use.
        if (!image) return posix::windows_error(posix::WINDOWS_SUCCESS, "the cursor image is too large for X");
        images->images[images->nimage++] = image;
    }
    return images;
}

// Every step of the animation, each frame at the image nearest to `size`.
std::vector<Step> animation_steps(const CursorFile& file, int size) {
    std::vector<Step> steps;
    for (std::size_t i = 0; i < file.sequence.size(); ++i) {
        const std::uint64_t jiffies = file.rates_jiffies[i];
        const std::uint64_t delay = (jiffies * MILLISECONDS_PER_SECOND + JIFFIES_PER_SECOND / 2) / JIFFIES_PER_SECOND;
        steps.push_back({&nearest(file.frame_sizes[file.sequence[i]], size),
                         static_cast<std::uint32_t>(std::min<std::uint64_t>(delay, UINT32_MAX)), size});
    }
    return steps;
}

}  // namespace

Result<CursorImages> live_images(const CursorFile& file, int size) {
    if (file.type == CursorFileType::animated) return images_of(animation_steps(file, size));
    return images_of({{&nearest(file.frames, size), 0}});
}

Result<CursorImages> theme_images(const CursorFile& file) {
    std::vector<Step> steps;
    if (file.type == CursorFileType::animated) {
        // The whole animation once per size any frame has, as xcursorgen
        // writes them: libXcursor then plays the one nearest the display's.
        std::set<int> sizes;
        for (const auto& images : file.frame_sizes) {
            for (const CursorFrame& frame : images) sizes.insert(nominal_size(frame.image));
        }
        for (const int size : sizes) {
            const auto animation = animation_steps(file, size);
            steps.insert(steps.end(), animation.begin(), animation.end());
        }
    } else {
        for (const CursorFrame& frame : file.frames) steps.push_back({&frame, 0});
    }
    return images_of(steps);
}

}  // namespace quorvel::platform::x11
