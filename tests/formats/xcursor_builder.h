#pragma once

// Xcursor files for the tests, written field by field so a test can spoil
// any of them: the header, the table of contents and the image chunks.

#include "formats/byte_io.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace quorvel::testing {

struct XcursorFixtureImage {
    std::uint32_t nominal_size = 24;
    std::uint32_t width = 24;
    std::uint32_t height = 24;
    std::uint32_t xhot = 0;
    std::uint32_t yhot = 0;
    std::uint32_t delay_ms = 50;
    // Premultiplied ARGB: one for every pixel, or the first repeated when
    // fewer are given.
    std::vector<std::uint32_t> argb{0xff000000};
};

struct XcursorLayout {
    std::uint32_t header_bytes = 16;
    // When set, the table announces this many entries instead of one per chunk.
    std::optional<std::uint32_t> announced_entries;
    // A comment chunk first, which readers pass over.
    bool comment = false;
};

inline constexpr std::uint32_t XCURSOR_IMAGE_CHUNK = 0xfffd0002;
inline constexpr std::uint32_t XCURSOR_COMMENT_CHUNK = 0xfffe0001;

inline std::vector<std::uint8_t> xcursor_file(const std::vector<XcursorFixtureImage>& images,
                                              const XcursorLayout& layout = {}) {
    const std::uint32_t chunks = static_cast<std::uint32_t>(images.size()) + (layout.comment ? 1 : 0);
    // The magic as its first bytes: an insert into the empty vector trips
    // GCC 12's overflow warning at -O3.
    std::vector<std::uint8_t> out{'X', 'c', 'u', 'r'};
    bytes::put_u32(out, layout.header_bytes);
    bytes::put_u32(out, 0x10000);
    bytes::put_u32(out, layout.announced_entries.value_or(chunks));
    out.resize(layout.header_bytes, 0);
    std::uint32_t position = layout.header_bytes + chunks * 12;
    std::vector<std::uint8_t> body;
    const auto entry = [&](std::uint32_t type, std::uint32_t subtype, std::size_t length) {
        bytes::put_u32(out, type);
        bytes::put_u32(out, subtype);
        bytes::put_u32(out, position);
        position += static_cast<std::uint32_t>(length);
    };
    if (layout.comment) {
        entry(XCURSOR_COMMENT_CHUNK, 1, 24);
        for (const std::uint32_t field : {20u, XCURSOR_COMMENT_CHUNK, 1u, 1u, 4u}) bytes::put_u32(body, field);
        bytes::put_fourcc(body, "note");
    }
    for (const XcursorFixtureImage& image : images) {
        const std::size_t pixels = std::size_t{image.width} * image.height;
        entry(XCURSOR_IMAGE_CHUNK, image.nominal_size, 36 + pixels * 4);
        for (const std::uint32_t field : {36u, XCURSOR_IMAGE_CHUNK, image.nominal_size, 1u, image.width, image.height,
                                          image.xhot, image.yhot, image.delay_ms}) {
            bytes::put_u32(body, field);
        }
        for (std::size_t i = 0; i < pixels; ++i) bytes::put_u32(body, image.argb[i < image.argb.size() ? i : 0]);
    }
    bytes::put_bytes(out, body);
    return out;
}

}  // namespace quorvel::testing
