#include "formats/xcursor_images.h"

#include "formats/cursor_at_size.h"

#include <algorithm>
#include <optional>
#include <span>

namespace quorvel {

namespace {

constexpr std::uint64_t MILLISECONDS_PER_SECOND = 1000;
constexpr std::uint64_t JIFFIES_PER_SECOND = 60;
constexpr int MAX_LIVE_SIZE = 256;
// 256 MiB of ARGB: a thousand steps at 256 pixels fit, while a file that
// repeats one frame in millions of steps is refused before it fills the
// memory.
constexpr std::uint64_t MAX_PIXELS = std::uint64_t{1} << 26;
// libXcursor refuses an image wider or taller than this.
constexpr int MAX_SIDE = 0x7fff;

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

std::optional<XcursorImageChunk> chunk_of(const CursorFrame& frame, int size, std::uint32_t delay_ms) {
    const RgbaImage& image = frame.image;
    if (image.empty() || image.width() > MAX_SIDE || image.height() > MAX_SIDE) return std::nullopt;
    XcursorImageChunk chunk;
    chunk.nominal_size = static_cast<std::uint32_t>(size);
    chunk.width = static_cast<std::uint32_t>(image.width());
    chunk.height = static_cast<std::uint32_t>(image.height());
    // X refuses a hot spot outside the image; Windows keeps it at the edge.
    chunk.xhot = std::min<std::uint32_t>(frame.hot_x, chunk.width - 1);
    chunk.yhot = std::min<std::uint32_t>(frame.hot_y, chunk.height - 1);
    chunk.delay_ms = delay_ms;
    const auto bytes = image.bytes();
    chunk.pixels.resize(std::size_t{chunk.width} * chunk.height);
    for (std::size_t i = 0; i < chunk.pixels.size(); ++i) chunk.pixels[i] = premultiplied_argb(&bytes[i * 4]);
    return chunk;
}

std::uint64_t pixels_at(const Animation& animation, const std::vector<int>& sizes) {
    std::uint64_t pixels = 0;
    for (const int size : sizes) pixels += animation.steps.size() * std::uint64_t(size) * std::uint64_t(size);
    return pixels;
}

bool fits(const Animation& animation, const std::vector<int>& sizes) {
    return animation.steps.size() * sizes.size() <= XCURSOR_MAX_IMAGES && pixels_at(animation, sizes) <= MAX_PIXELS;
}

// The whole animation at each of `sizes` in turn, as libXcursor expects an
// animation kept at several sizes: the images of one size in step order.
Outcome<std::vector<XcursorImageChunk>> images_at(const Animation& animation, const std::vector<int>& sizes) {
    if (!fits(animation, sizes)) return fail(FailureKind::too_large, "the animated cursor has too many steps for X");
    std::vector<XcursorImageChunk> images;
    images.reserve(animation.steps.size() * sizes.size());
    CursorSizer sizer;
    for (const int size : sizes) {
        // Each frame is made once per size, however often the steps show it.
        std::vector<std::optional<CursorFrame>> frames(animation.frames.size());
        for (const Animation::Step& step : animation.steps) {
            auto& frame = frames[step.frame];
            if (!frame) frame = sizer.at_size(animation.frames[step.frame], size);
            auto image = chunk_of(*frame, size, step.delay_ms);
            // The reader's limits keep every image well inside X's; this is
            // the same refusal the system's loader gives a file it cannot use.
            if (!image) return fail(FailureKind::too_large, "the cursor image is too large for X");
            images.push_back(std::move(*image));
        }
    }
    return images;
}

}  // namespace

Outcome<std::vector<XcursorImageChunk>> xcursor_images_at(const CursorFile& file, int size) {
    return images_at(animation_of(file), {std::clamp(size, 1, MAX_LIVE_SIZE)});
}

Outcome<std::vector<XcursorImageChunk>> xcursor_theme_images(const CursorFile& file) {
    const Animation animation = animation_of(file);
    std::vector<int> sizes = xcursor_theme_sizes(file);
    // A very long animation keeps the sizes that fit, the largest going
    // first; one that fits at no size is refused.
    while (sizes.size() > 1 && !fits(animation, sizes)) sizes.pop_back();
    return images_at(animation, sizes);
}

}  // namespace quorvel
