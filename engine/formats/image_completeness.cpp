#include "engine/formats/image_completeness.h"

#include "engine/formats/gif_outline.h"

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
    return gif_outline(data).first_frame_complete;
}

}  // namespace quorvel
