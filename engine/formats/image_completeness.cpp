#include "engine/formats/image_completeness.h"

#include <algorithm>
#include <cstddef>

namespace quorvel {

namespace {

constexpr std::uint8_t MARKER = 0xFF;
constexpr std::uint8_t SOI = 0xD8;
constexpr std::uint8_t EOI = 0xD9;
constexpr std::uint8_t SOS = 0xDA;
constexpr std::uint8_t TEM = 0x01;
constexpr std::uint8_t RST0 = 0xD0;
constexpr std::uint8_t RST7 = 0xD7;

bool stands_alone(std::uint8_t marker) { return marker == TEM || (marker >= RST0 && marker <= RST7); }

// From inside entropy-coded data to the next marker: a 0xFF followed by
// anything but a stuffed 0x00 or a restart marker.
std::size_t next_marker(std::span<const std::uint8_t> data, std::size_t at) {
    while (true) {
        const auto found = std::find(data.begin() + static_cast<std::ptrdiff_t>(at), data.end(), MARKER);
        at = static_cast<std::size_t>(found - data.begin());
        if (at + 1 >= data.size()) return data.size();
        const std::uint8_t next = data[at + 1];
        if (next != 0x00 && !stands_alone(next)) return at;
        at += 2;
    }
}

// Skips a GIF's chain of data sub-blocks; the size after it, or nothing.
std::size_t skip_sub_blocks(std::span<const std::uint8_t> data, std::size_t at) {
    while (at < data.size()) {
        const std::size_t length = data[at];
        if (length == 0) return at + 1;
        at += 1 + length;
    }
    return data.size() + 1;
}

}  // namespace

bool jpeg_is_complete(std::span<const std::uint8_t> data) {
    if (data.size() < 4 || data[0] != MARKER || data[1] != SOI) return false;
    std::size_t at = 2;
    while (at + 1 < data.size()) {
        if (data[at] != MARKER) {
            at = next_marker(data, at);  // stray bytes, which decoders skip
            continue;
        }
        const std::uint8_t marker = data[at + 1];
        if (marker == MARKER) {  // fill byte
            ++at;
            continue;
        }
        if (marker == EOI) return true;
        if (stands_alone(marker)) {
            at += 2;
            continue;
        }
        if (at + 3 >= data.size()) return false;
        const std::size_t length = static_cast<std::size_t>(data[at + 2]) << 8 | data[at + 3];
        at += 2 + length;
        if (at > data.size()) return false;
        if (marker == SOS) at = next_marker(data, at);
    }
    return false;
}

bool gif_first_image_is_complete(std::span<const std::uint8_t> data) {
    constexpr std::size_t HEADER = 6, SCREEN_DESCRIPTOR = 7, IMAGE_DESCRIPTOR = 10;
    constexpr std::uint8_t EXTENSION = 0x21, IMAGE = 0x2C, COLOUR_TABLE = 0x80;
    if (data.size() < HEADER + SCREEN_DESCRIPTOR) return false;
    auto table_size = [](std::uint8_t flags) {
        return flags & COLOUR_TABLE ? std::size_t{3} << ((flags & 7) + 1) : std::size_t{0};
    };
    std::size_t at = HEADER + SCREEN_DESCRIPTOR + table_size(data[10]);
    while (at < data.size()) {
        if (data[at] == EXTENSION) {
            at = skip_sub_blocks(data, at + 2);
        } else if (data[at] == IMAGE) {
            if (at + IMAGE_DESCRIPTOR > data.size()) return false;
            // Past the descriptor, the local colour table and the LZW code size byte.
            at += IMAGE_DESCRIPTOR + table_size(data[at + 9]) + 1;
            return skip_sub_blocks(data, at) <= data.size();
        } else {
            return false;  // the trailer, or damage, before any image
        }
    }
    return false;
}

}  // namespace quorvel
