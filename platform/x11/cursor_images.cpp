#include "platform/x11/cursor_images.h"

#include "platform/posix/desktop.h"

#include "formats/cursor_at_size.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <span>

namespace quorvel::platform::x11 {

namespace {

constexpr std::uint64_t MILLISECONDS_PER_SECOND = 1000;
constexpr std::uint64_t JIFFIES_PER_SECOND = 60;
constexpr int MAX_LIVE_SIZE = 256;
// libXcursor neither writes nor reads a cursor file of more images.
constexpr std::size_t MAX_IMAGES = 0x10000;
// 256 MiB of ARGB: a thousand steps at 256 pixels fit, while a file that
// repeats one frame in millions of steps is refused before it fills the
// memory.
constexpr std::uint64_t MAX_PIXELS = std::uint64_t{1} << 26;

// A cursor as a run of steps; a static cursor is one step without a delay.
struct Animation {
    // Every image of each frame, for the size to be chosen from.
    std::vector<std::span<const CursorFrame>> frames;
    struct Step {
        std::size_t frame;
        std::uint32_t delay_ms;
    };
    std::vector<Step> steps;
};

Animation animation_of(const CursorFile& file) {
    Animation animation;
    if (file.type != CursorFileType::animated) {
        animation.frames.emplace_back(file.frames);
        animation.steps.push_back({0, 0});
        return animation;
    }
    for (const auto& images : file.frame_sizes) animation.frames.emplace_back(images);
    for (std::size_t i = 0; i < file.sequence.size(); ++i) {
        const std::uint64_t jiffies = file.rates_jiffies[i];
        const std::uint64_t delay = (jiffies * MILLISECONDS_PER_SECOND + JIFFIES_PER_SECOND / 2) / JIFFIES_PER_SECOND;
        animation.steps.push_back({file.sequence[i], static_cast<std::uint32_t>(std::min<std::uint64_t>(delay, UINT32_MAX))});
    }
    return animation;
}

std::uint32_t premultiplied_argb(const std::uint8_t* rgba) {
    const std::uint32_t a = rgba[3];
    const auto scaled = [a](std::uint32_t channel) { return (channel * a + 127) / 255; };
    return a << 24 | scaled(rgba[0]) << 16 | scaled(rgba[1]) << 8 | scaled(rgba[2]);
}

// `size` is what libXcursor files the image under and chooses by.
XcursorImage* x_image(const CursorFrame& frame, int size, std::uint32_t delay_ms) {
    const RgbaImage& image = frame.image;
    if (image.empty()) return nullptr;
    XcursorImage* out = XcursorImageCreate(image.width(), image.height());
    if (!out) return nullptr;
    out->size = static_cast<XcursorDim>(size);
    // X refuses a hot spot outside the image; Windows keeps it at the edge.
    out->xhot = std::min<XcursorDim>(frame.hot_x, out->width - 1);
    out->yhot = std::min<XcursorDim>(frame.hot_y, out->height - 1);
    out->delay = delay_ms;
    const auto bytes = image.bytes();
    for (std::size_t i = 0; i < static_cast<std::size_t>(image.width()) * static_cast<std::size_t>(image.height()); ++i) {
        out->pixels[i] = premultiplied_argb(&bytes[i * 4]);
    }
    return out;
}

std::uint64_t pixels_at(const Animation& animation, const std::vector<int>& sizes) {
    std::uint64_t pixels = 0;
    for (const int size : sizes) pixels += animation.steps.size() * std::uint64_t(size) * std::uint64_t(size);
    return pixels;
}

bool fits(const Animation& animation, const std::vector<int>& sizes) {
    return animation.steps.size() * sizes.size() <= MAX_IMAGES && pixels_at(animation, sizes) <= MAX_PIXELS;
}

// The whole animation at each of `sizes` in turn, as libXcursor expects an
// animation kept at several sizes: the images of one size in step order.
Result<CursorImages> images_at(const Animation& animation, const std::vector<int>& sizes) {
    if (!fits(animation, sizes)) {
        return posix::windows_error(posix::WINDOWS_SUCCESS, "the animated cursor has too many steps for X");
    }
    CursorImages images(XcursorImagesCreate(static_cast<int>(animation.steps.size() * sizes.size())));
    if (!images) return posix::windows_error(posix::WINDOWS_SUCCESS, "out of memory for the cursor images");
    CursorSizer sizer;
    for (const int size : sizes) {
        // Each frame is made once per size, however often the steps show it.
        std::vector<std::optional<CursorFrame>> frames(animation.frames.size());
        for (const Animation::Step& step : animation.steps) {
            auto& frame = frames[step.frame];
            if (!frame) frame = sizer.at_size(animation.frames[step.frame], size);
            XcursorImage* image = x_image(*frame, size, step.delay_ms);
            // The reader's limits keep every image well inside X's; this is
            // the same refusal the system's loader gives a file it cannot use.
            if (!image) return posix::windows_error(posix::WINDOWS_SUCCESS, "the cursor image is too large for X");
            images->images[images->nimage++] = image;
        }
    }
    return images;
}

struct Buffer {
    std::vector<std::uint8_t> bytes;
    std::size_t position = 0;
};

int write_to_buffer(XcursorFile* file, unsigned char* data, int length) {
    auto& buffer = *static_cast<Buffer*>(file->closure);
    if (length < 0) return -1;
    const std::size_t end = buffer.position + static_cast<std::size_t>(length);
    if (end > buffer.bytes.size()) buffer.bytes.resize(end);
    std::copy_n(data, length, buffer.bytes.begin() + static_cast<std::ptrdiff_t>(buffer.position));
    buffer.position = end;
    return length;
}

// As fseek: 0, or EOF for a place before the start.
int seek_in_buffer(XcursorFile* file, long offset, int whence) {
    auto& buffer = *static_cast<Buffer*>(file->closure);
    const long base = whence == SEEK_SET ? 0 : static_cast<long>(whence == SEEK_CUR ? buffer.position : buffer.bytes.size());
    if (offset < -base) return EOF;
    buffer.position = static_cast<std::size_t>(base + offset);
    return 0;
}

int read_nothing(XcursorFile*, unsigned char*, int) { return 0; }

}  // namespace

std::optional<std::vector<std::uint8_t>> xcursor_file(const XcursorImages& images) {
    Buffer buffer;
    XcursorFile file{&buffer, read_nothing, write_to_buffer, seek_in_buffer};
    const std::unique_ptr<XcursorComments, void (*)(XcursorComments*)> comments(XcursorCommentsCreate(0),
                                                                                XcursorCommentsDestroy);
    if (!comments || !XcursorXcFileSave(&file, comments.get(), &images)) return std::nullopt;
    return std::move(buffer.bytes);
}

Result<CursorImages> live_images(const CursorFile& file, int size) {
    return images_at(animation_of(file), {std::clamp(size, 1, MAX_LIVE_SIZE)});
}

Result<CursorImages> theme_images(const CursorFile& file) {
    const Animation animation = animation_of(file);
    std::vector<int> sizes = xcursor_theme_sizes(file);
    // A very long animation keeps the sizes that fit, the largest going
    // first; one that fits at no size is refused.
    while (sizes.size() > 1 && !fits(animation, sizes)) sizes.pop_back();
    return images_at(animation, sizes);
}

}  // namespace quorvel::platform::x11
