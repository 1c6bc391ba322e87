#include "formats/xcursor_writer.h"

namespace quorvel {

namespace {

// The file is sized once and filled in order: the pixels are most of it,
// and a byte at a time through push_back took longer than making them.
class Filler {
public:
    explicit Filler(std::vector<std::uint8_t>& out) : at_(out.data()) {}
    void u32(std::uint32_t value) {
        at_[0] = static_cast<std::uint8_t>(value);
        at_[1] = static_cast<std::uint8_t>(value >> 8);
        at_[2] = static_cast<std::uint8_t>(value >> 16);
        at_[3] = static_cast<std::uint8_t>(value >> 24);
        at_ += 4;
    }

private:
    std::uint8_t* at_;
};

constexpr std::uint32_t XCUR_MAGIC = 0x72756358;  // "Xcur" as a little-endian number

}  // namespace

std::vector<std::uint8_t> encode_xcursor(std::span<const XcursorImageChunk> images) {
    const auto ntoc = static_cast<std::uint32_t>(images.size());
    std::size_t length = XCUR_FILE_HEADER_LENGTH + std::size_t{ntoc} * XCUR_TOC_ENTRY_LENGTH;
    for (const XcursorImageChunk& image : images) length += XCUR_IMAGE_HEADER_LENGTH + image.pixels.size() * 4;
    std::vector<std::uint8_t> out(length);
    Filler fill(out);

    fill.u32(XCUR_MAGIC);
    fill.u32(XCUR_FILE_HEADER_LENGTH);
    fill.u32(XCUR_FILE_VERSION);
    fill.u32(ntoc);
    // Each chunk follows the one before, in table order, as libXcursor lays
    // its files out.
    auto position = static_cast<std::uint32_t>(XCUR_FILE_HEADER_LENGTH + ntoc * XCUR_TOC_ENTRY_LENGTH);
    for (const XcursorImageChunk& image : images) {
        fill.u32(XCUR_IMAGE_TYPE);
        fill.u32(image.nominal_size);
        fill.u32(position);
        position += static_cast<std::uint32_t>(XCUR_IMAGE_HEADER_LENGTH + image.pixels.size() * 4);
    }
    for (const XcursorImageChunk& image : images) {
        fill.u32(XCUR_IMAGE_HEADER_LENGTH);
        fill.u32(XCUR_IMAGE_TYPE);
        fill.u32(image.nominal_size);
        fill.u32(XCUR_IMAGE_VERSION);
        fill.u32(image.width);
        fill.u32(image.height);
        fill.u32(image.xhot);
        fill.u32(image.yhot);
        fill.u32(image.delay_ms);
        for (const std::uint32_t pixel : image.pixels) fill.u32(pixel);
    }
    return out;
}

}  // namespace quorvel
