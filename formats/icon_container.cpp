/*
 * Lays out the bytes of an icon or cursor file: a directory of fixed-size entries, then the image
 * data in the same order. A caller runs check_size on each image first, since the later steps rely
 * on sides of 1 to 256, then gets its data from encode_data and hands all entries to encode. The
 * functions share no state; each builds and returns its own result.
 */
#include "formats/icon_container.h"

#include "formats/byte_io.h"
#include "formats/png.h"

#include <string>

namespace quorvel::icon_container {

using bytes::put_i32;
using bytes::put_u16;
using bytes::put_u32;
using bytes::put_u8;

std::vector<std::uint8_t> encode_dib(const RgbaImage& image) {
    const int width = image.width();
    const int height = image.height();
    // Rows of both bitmaps are padded to whole 32-bit words.
    const std::size_t row_bytes = static_cast<std::size_t>((width * 32 + 31) / 32 * 4);
    // The mask takes one bit per pixel: a width of 32 gives 63 / 32 * 4 = 4 bytes, a width of 33
    // gives 8.
    const std::size_t and_row_bytes = static_cast<std::size_t>((width + 31) / 32 * 4);
    const std::size_t xor_size = row_bytes * static_cast<std::size_t>(height);
    const std::size_t and_size = and_row_bytes * static_cast<std::size_t>(height);

    std::vector<std::uint8_t> out;
    out.reserve(BITMAPINFOHEADER_SIZE + xor_size + and_size);
    put_u32(out, BITMAPINFOHEADER_SIZE);  // biSize
    put_i32(out, width);                   // biWidth
    put_i32(out, height * 2);              // biHeight: colour bitmap plus mask
    put_u16(out, 1);                       // biPlanes
    put_u16(out, 32);                      // biBitCount
    put_u32(out, 0);                       // biCompression: BI_RGB
    put_u32(out, static_cast<std::uint32_t>(xor_size + and_size));  // biSizeImage
    put_i32(out, 0);                       // biXPelsPerMeter
    put_i32(out, 0);                       // biYPelsPerMeter
    put_u32(out, 0);                       // biClrUsed
    put_u32(out, 0);                       // biClrImportant

    // Both bitmaps run from the bottom row up; the colour one holds B, G, R, A.
    const auto pixels = image.bytes();
    const std::size_t pixel_row = static_cast<std::size_t>(width) * 4;
    std::size_t at = out.size();
    // The zero fill matters: the mask loop only sets bits, so opaque pixels and row padding keep
    // their 0 from here.
    out.resize(out.size() + xor_size + and_size, 0);
    for (int y = height - 1; y >= 0; --y, at += row_bytes) {
        const std::uint8_t* in = pixels.data() + static_cast<std::size_t>(y) * pixel_row;
        for (std::size_t i = 0; i < pixel_row; i += 4) {
            out[at + i] = in[i + 2];
            out[at + i + 1] = in[i + 1];
            out[at + i + 2] = in[i];
            out[at + i + 3] = in[i + 3];
        }
    }
    // The colour loop has left `at` on the first mask byte, so this loop has to come after it.
    for (int y = height - 1; y >= 0; --y, at += and_row_bytes) {
        const std::uint8_t* in = pixels.data() + static_cast<std::size_t>(y) * pixel_row;
        for (int x = 0; x < width; ++x) {
            // A set bit marks a pixel with alpha below 128 as transparent. The leftmost pixel is
            // the highest bit: x = 10 sets 0x80 >> 2 = 0x20 in byte 1 of the row.
            if (in[static_cast<std::size_t>(x) * 4 + 3] < 128) {
                out[at + static_cast<std::size_t>(x / 8)] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
            }
        }
    }
    return out;
}

std::vector<std::uint8_t> encode_data(const RgbaImage& image, bool fast) {
    // One side of 256 is enough, so 256x16 becomes PNG too; `fast` has no effect on bitmaps.
    const bool full_size = image.width() == MAX_SIDE || image.height() == MAX_SIDE;
    return full_size ? encode_png(image, fast) : encode_dib(image);
}

std::string check_size(const RgbaImage& image) {
    if (image.empty() || image.width() > MAX_SIDE || image.height() > MAX_SIDE) {
        return "an icon or cursor image must be 1 to 256 pixels on each side, not " +
               std::to_string(image.width()) + "x" + std::to_string(image.height());
    }
    return {};
}

std::vector<std::uint8_t> encode(std::uint16_t type, const std::vector<Entry>& entries) {
    std::vector<std::uint8_t> out;
    put_u16(out, 0);  // idReserved
    put_u16(out, type);
    put_u16(out, static_cast<std::uint16_t>(entries.size()));

    // Offsets count from the start of the file, so the first image begins right after the last
    // directory entry.
    std::size_t data_offset = ICONDIR_SIZE + ICONDIRENTRY_SIZE * entries.size();
    for (const Entry& entry : entries) {
        // The field is a single byte, so a side of 256 is written as 0, which the format defines
        // as 256.
        put_u8(out, static_cast<std::uint8_t>(entry.width == MAX_SIDE ? 0 : entry.width));   // bWidth
        put_u8(out, static_cast<std::uint8_t>(entry.height == MAX_SIDE ? 0 : entry.height));  // bHeight
        put_u8(out, 0);  // bColorCount: not a palette image
        put_u8(out, 0);  // bReserved
        put_u16(out, entry.field4);
        put_u16(out, entry.field6);
        put_u32(out, static_cast<std::uint32_t>(entry.data.size()));  // dwBytesInRes
        put_u32(out, static_cast<std::uint32_t>(data_offset));        // dwImageOffset
        data_offset += entry.data.size();
    }
    // Has to follow the order of the loop above, which summed the offsets in it.
    for (const Entry& entry : entries) bytes::put_bytes(out, entry.data);
    return out;
}

}  // namespace quorvel::icon_container
