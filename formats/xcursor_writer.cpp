#include "formats/xcursor_writer.h"

#include "formats/byte_io.h"

namespace quorvel {

std::vector<std::uint8_t> encode_xcursor(std::span<const XcursorImageChunk> images) {
    const auto ntoc = static_cast<std::uint32_t>(images.size());
    std::size_t length = XCUR_FILE_HEADER_LENGTH + std::size_t{ntoc} * XCUR_TOC_ENTRY_LENGTH;
    for (const XcursorImageChunk& image : images) length += XCUR_IMAGE_HEADER_LENGTH + image.pixels.size() * 4;
    std::vector<std::uint8_t> out;
    out.reserve(length);

    bytes::put_fourcc(out, "Xcur");
    bytes::put_u32(out, XCUR_FILE_HEADER_LENGTH);
    bytes::put_u32(out, XCUR_FILE_VERSION);
    bytes::put_u32(out, ntoc);
    // Each chunk follows the one before, in table order, as libXcursor lays
    // its files out.
    auto position = static_cast<std::uint32_t>(XCUR_FILE_HEADER_LENGTH + ntoc * XCUR_TOC_ENTRY_LENGTH);
    for (const XcursorImageChunk& image : images) {
        bytes::put_u32(out, XCUR_IMAGE_TYPE);
        bytes::put_u32(out, image.nominal_size);
        bytes::put_u32(out, position);
        position += static_cast<std::uint32_t>(XCUR_IMAGE_HEADER_LENGTH + image.pixels.size() * 4);
    }
    for (const XcursorImageChunk& image : images) {
        bytes::put_u32(out, XCUR_IMAGE_HEADER_LENGTH);
        bytes::put_u32(out, XCUR_IMAGE_TYPE);
        bytes::put_u32(out, image.nominal_size);
        bytes::put_u32(out, XCUR_IMAGE_VERSION);
        bytes::put_u32(out, image.width);
        bytes::put_u32(out, image.height);
        bytes::put_u32(out, image.xhot);
        bytes::put_u32(out, image.yhot);
        bytes::put_u32(out, image.delay_ms);
        // The pixels are most of the file: written in place rather than a
        // byte at a time.
        const std::size_t start = out.size();
        out.resize(start + image.pixels.size() * 4);
        std::uint8_t* at = out.data() + start;
        for (const std::uint32_t pixel : image.pixels) {
            at[0] = static_cast<std::uint8_t>(pixel);
            at[1] = static_cast<std::uint8_t>(pixel >> 8);
            at[2] = static_cast<std::uint8_t>(pixel >> 16);
            at[3] = static_cast<std::uint8_t>(pixel >> 24);
            at += 4;
        }
    }
    return out;
}

}  // namespace quorvel
