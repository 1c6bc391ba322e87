#include "formats/xcursor_writer.h"

namespace quorvel {

namespace {

// Each piece is sized once and filled in order: the pixels are most of the
// file, and a byte at a time through push_back took longer than making them.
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

std::size_t chunk_length(const XcursorImageChunk& image) { return XCUR_IMAGE_HEADER_LENGTH + image.pixels.size() * 4; }

}  // namespace

std::size_t xcursor_file_length(std::span<const XcursorImageChunk> images) {
    std::size_t length = XCUR_FILE_HEADER_LENGTH + images.size() * XCUR_TOC_ENTRY_LENGTH;
    for (const XcursorImageChunk& image : images) length += chunk_length(image);
    return length;
}

void write_xcursor(std::span<const XcursorImageChunk> images, const XcursorPieces& out) {
    const auto ntoc = static_cast<std::uint32_t>(images.size());
    std::vector<std::uint8_t> piece(XCUR_FILE_HEADER_LENGTH + std::size_t{ntoc} * XCUR_TOC_ENTRY_LENGTH);
    Filler head(piece);
    head.u32(XCUR_MAGIC);
    head.u32(XCUR_FILE_HEADER_LENGTH);
    head.u32(XCUR_FILE_VERSION);
    head.u32(ntoc);
    // Each chunk follows the one before, in table order, as libXcursor lays
    // its files out.
    auto position = static_cast<std::uint32_t>(piece.size());
    for (const XcursorImageChunk& image : images) {
        head.u32(XCUR_IMAGE_TYPE);
        head.u32(image.nominal_size);
        head.u32(position);
        position += static_cast<std::uint32_t>(chunk_length(image));
    }
    out(piece);
    for (const XcursorImageChunk& image : images) {
        piece.resize(chunk_length(image));
        Filler fill(piece);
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
        out(piece);
    }
}

std::vector<std::uint8_t> encode_xcursor(std::span<const XcursorImageChunk> images) {
    std::vector<std::uint8_t> file;
    file.reserve(xcursor_file_length(images));
    write_xcursor(images, [&](std::span<const std::uint8_t> piece) { file.insert(file.end(), piece.begin(), piece.end()); });
    return file;
}

}  // namespace quorvel
