#include "formats/gif_outline.h"

#include "formats/byte_io.h"

#include <algorithm>

namespace quorvel {

namespace {

constexpr std::size_t HEADER = 6, SCREEN_DESCRIPTOR = 7, IMAGE_DESCRIPTOR = 10;
constexpr std::uint8_t EXTENSION = 0x21, IMAGE = 0x2C, COLOUR_TABLE = 0x80;

std::size_t colour_table_bytes(std::uint8_t flags) {
    return flags & COLOUR_TABLE ? std::size_t{3} << ((flags & 7) + 1) : 0;
}

// Past a chain of data sub-blocks; beyond the end when it is cut short.
std::size_t skip_sub_blocks(const bytes::Reader& in, std::size_t at) {
    while (const auto length = in.u8(at)) {
        if (*length == 0) return at + 1;
        at += 1 + std::size_t{*length};
    }
    return in.size() + 1;
}

}  // namespace

GifOutline gif_outline(std::span<const std::uint8_t> data) {
    const bytes::Reader in(data);
    GifOutline outline;
    const auto width = in.u16(HEADER), height = in.u16(HEADER + 2);
    const auto flags = in.u8(HEADER + 4);
    if (!width || !height || !flags) return outline;
    outline.screen_width = *width;
    outline.screen_height = *height;
    std::size_t at = HEADER + SCREEN_DESCRIPTOR + colour_table_bytes(*flags);
    while (const auto introducer = in.u8(at)) {
        if (*introducer == EXTENSION) {
            at = skip_sub_blocks(in, at + 2);
        } else if (*introducer == IMAGE) {
            const auto frame_width = in.u16(at + 5), frame_height = in.u16(at + 7);
            const auto frame_flags = in.u8(at + 9);
            if (!frame_width || !frame_height || !frame_flags) break;
            ++outline.frames;
            outline.frame_pixels += std::uint64_t{*frame_width} * *frame_height;
            // A first frame larger than the screen widens the canvas, as the
            // reader does, unless it holds no pixels.
            if (outline.frames == 1 && *frame_width > 0 && *frame_height > 0) {
                outline.screen_width = std::max<std::uint32_t>(outline.screen_width, in.u16(at + 1).value_or(0) + *frame_width);
                outline.screen_height = std::max<std::uint32_t>(outline.screen_height, in.u16(at + 3).value_or(0) + *frame_height);
            }
            // Past the descriptor, the local colour table and the LZW code size byte.
            at = skip_sub_blocks(in, at + IMAGE_DESCRIPTOR + colour_table_bytes(*frame_flags) + 1);
        } else {
            break;  // the trailer, or damage the decoder will report
        }
    }
    return outline;
}

std::uint64_t gif_composition_pixels(const GifOutline& outline) {
    const std::uint64_t canvas = std::uint64_t{outline.screen_width} * outline.screen_height;
    return outline.frames * canvas + outline.frame_pixels;
}

}  // namespace quorvel
