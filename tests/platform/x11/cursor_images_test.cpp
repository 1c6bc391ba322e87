// Cursor files as X cursor images, for sizes and step counts no display or
// theme should be made to hold, and the Xcursor files the project writes
// against the ones libXcursor itself writes of the same images.

// GoogleTest before Xlib, whose macros (None, Bool) clash with its names.
#include <gtest/gtest.h>

#include "formats/xcursor_writer.h"
#include "platform/x11/cursor_images.h"

#include <cstdio>
#include <memory>

namespace quorvel::platform::x11 {
namespace {

CursorFile animation(std::size_t steps) {
    CursorFile file;
    file.type = CursorFileType::animated;
    file.frames.push_back({RgbaImage(32, 32, {9, 9, 9, 255}), 0, 0});
    file.frame_sizes.push_back(file.frames);
    file.sequence.assign(steps, 0);
    file.rates_jiffies.assign(steps, 1);
    return file;
}

TEST(LiveImages, KeepsToSizesAPointerCanHave) {
    CursorFile file;
    file.frames.push_back({RgbaImage(32, 32, {9, 9, 9, 255}), 31, 31});
    const struct {
        int asked, shown, hot;
    } cases[] = {{100000, 256, 248}, {0, 1, 0}, {-5, 1, 0}};
    for (const auto& c : cases) {
        const auto images = live_images(file, c.asked);
        ASSERT_TRUE(images) << c.asked;
        ASSERT_EQ((*images)->nimage, 1);
        EXPECT_EQ(static_cast<int>((*images)->images[0]->width), c.shown) << c.asked;
        EXPECT_EQ(static_cast<int>((*images)->images[0]->xhot), c.hot) << c.asked;
    }
}

TEST(CursorImages, AnimationOfMoreStepsThanLibXcursorReadsIsRefusedBeforeAnyImageIsMade) {
    // One small frame shown seventy thousand times: a few bytes of file.
    const CursorFile file = animation(70000);
    EXPECT_FALSE(live_images(file, 24));
    const auto theme = xcursor_theme_images(file);
    ASSERT_FALSE(theme);
    EXPECT_EQ(theme.failure().kind, FailureKind::too_large);
}

// libXcursor's own writer, into memory.
struct Buffer {
    std::vector<std::uint8_t> bytes;
    std::size_t position = 0;
};

int write_to_buffer(XcursorFile* file, unsigned char* data, int length) {
    auto& buffer = *static_cast<Buffer*>(file->closure);
    const std::size_t end = buffer.position + static_cast<std::size_t>(length);
    if (end > buffer.bytes.size()) buffer.bytes.resize(end);
    std::copy_n(data, length, buffer.bytes.begin() + static_cast<std::ptrdiff_t>(buffer.position));
    buffer.position = end;
    return length;
}

int seek_in_buffer(XcursorFile* file, long offset, int whence) {
    auto& buffer = *static_cast<Buffer*>(file->closure);
    const long base = whence == SEEK_SET ? 0 : static_cast<long>(whence == SEEK_CUR ? buffer.position : buffer.bytes.size());
    buffer.position = static_cast<std::size_t>(base + offset);
    return 0;
}

int read_nothing(XcursorFile*, unsigned char*, int) { return 0; }

std::vector<std::uint8_t> written_by_libxcursor(const std::vector<XcursorImageChunk>& chunks) {
    const auto images = x_images(chunks);
    EXPECT_TRUE(images);
    if (!images) return {};
    Buffer buffer;
    XcursorFile file{&buffer, read_nothing, write_to_buffer, seek_in_buffer};
    const std::unique_ptr<XcursorComments, void (*)(XcursorComments*)> comments(XcursorCommentsCreate(0),
                                                                                XcursorCommentsDestroy);
    EXPECT_TRUE(XcursorXcFileSave(&file, comments.get(), images->get()));
    return buffer.bytes;
}

TEST(XcursorWriter, WritesTheBytesLibXcursorWritesOfTheSameImages) {
    CursorFile still;
    // Wider than tall, a hot spot off the corner and colours under a partial
    // alpha, so sides, hot spot and premultiplying all show in the bytes.
    still.frames.push_back({RgbaImage(40, 20, {200, 100, 50, 128}), 7, 3});
    CursorFile animated = animation(3);
    animated.rates_jiffies = {1, 6, 60};
    const struct {
        const char* name;
        const CursorFile& file;
    } cases[] = {{"still", still}, {"animated", animated}};
    for (const auto& c : cases) {
        const auto images = xcursor_theme_images(c.file);
        ASSERT_TRUE(images) << c.name;
        EXPECT_EQ(encode_xcursor(*images), written_by_libxcursor(*images)) << c.name;
    }
    EXPECT_EQ(encode_xcursor({}), written_by_libxcursor({}));
}

}  // namespace
}  // namespace quorvel::platform::x11
