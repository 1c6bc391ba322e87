#pragma once

// EXIF blocks, and files of each format that carries one, made by putting
// the block into a file the format's own encoder wrote: an APP1 segment
// right after a JPEG's start-of-image marker, an eXIf chunk right after a
// PNG's header, an EXIF chunk at the end of a WebP made extended (VP8X).

#include "formats/rgba_image.h"
#include "tests/formats/png_builder.h"
#include "tests/formats/webp_builder.h"

#include <array>
#include <cstdlib>
#include <string>
#include <cstdint>
#include <string_view>
#include <vector>

namespace quorvel::testing {

using Bytes = std::vector<std::uint8_t>;

struct ExifParts {
    std::uint32_t orientation = 1;
    bool big_endian = false;
    std::uint16_t type = 3;  // SHORT
    std::uint32_t count = 1;
    bool jpeg_prefix = false;  // "Exif\0\0" before the TIFF header, as a JPEG's segment has it
};

// A TIFF header and a first directory of two entries, Make then Orientation.
// Written byte by byte: GCC 12 at -O3 takes inserted lists for overreads.
inline Bytes exif_block(const ExifParts& parts) {
    Bytes out;
    auto text = [&](std::string_view bytes) {
        for (const char byte : bytes) out.push_back(static_cast<std::uint8_t>(byte));
    };
    auto put = [&](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            const int shift = parts.big_endian ? (bytes - 1 - i) * 8 : i * 8;
            out.push_back(static_cast<std::uint8_t>(value >> shift));
        }
    };
    using namespace std::string_view_literals;
    if (parts.jpeg_prefix) text("Exif\0\0"sv);
    text(parts.big_endian ? "MM" : "II");
    put(42, 2);
    put(8, 4);  // the first directory follows the header
    put(2, 2);
    put(0x010F, 2);  // Make: "Cam" and its terminating zero, ASCII held in the entry
    put(2, 2);
    put(4, 4);
    text("Cam\0"sv);
    put(0x0112, 2);
    put(parts.type, 2);
    put(parts.count, 4);
    put(parts.orientation, 2);
    put(0, 2);  // a SHORT sits at the start of the entry's four bytes
    put(0, 4);  // no further directory
    return out;
}

inline Bytes jpeg_with_exif(const Bytes& jpeg, const Bytes& segment_body, std::uint8_t marker = 0xE1) {
    Bytes out(jpeg.begin(), jpeg.begin() + 2);
    const auto length = static_cast<std::uint16_t>(segment_body.size() + 2);
    for (const std::uint8_t byte : {std::uint8_t{0xFF}, marker, static_cast<std::uint8_t>(length >> 8),
                                    static_cast<std::uint8_t>(length)}) {
        out.push_back(byte);
    }
    out.insert(out.end(), segment_body.begin(), segment_body.end());
    out.insert(out.end(), jpeg.begin() + 2, jpeg.end());
    return out;
}

inline Bytes png_with_chunk(const Bytes& png, std::string_view type, const Bytes& body) {
    constexpr std::size_t AFTER_HEADER = 8 + 12 + 13;  // the signature and the IHDR chunk
    Bytes out(png.begin(), png.begin() + AFTER_HEADER);
    put_png_chunk(out, type, body);
    out.insert(out.end(), png.begin() + AFTER_HEADER, png.end());
    return out;
}

// A still from webp_still, made extended with a chunk after its image.
inline Bytes webp_with_chunk(const Bytes& still, std::uint32_t width, std::uint32_t height, std::string_view id,
                             const Bytes& body) {
    Bytes form{'W', 'E', 'B', 'P'};
    if (std::string_view(reinterpret_cast<const char*>(still.data()) + 12, 4) == "VP8X") {
        form.insert(form.end(), still.begin() + 12, still.end());
    } else {
        Bytes vp8x{0x08, 0, 0, 0};  // flags: EXIF metadata
        put_le(vp8x, width - 1, 3);
        put_le(vp8x, height - 1, 3);
        put_webp_chunk(form, "VP8X", vp8x);
        form.insert(form.end(), still.begin() + 12, still.end());
    }
    form[12] |= 0x08;  // the VP8X flags: EXIF metadata
    put_webp_chunk(form, id, body);
    Bytes file{'R', 'I', 'F', 'F'};
    put_le(file, static_cast<std::uint32_t>(form.size()), 4);
    file.insert(file.end(), form.begin(), form.end());
    return file;
}

// Blocks 'a' to 'f' in colours far apart, so that no lossy encoder mixes
// them up.
inline constexpr std::array<Rgba, 6> BLOCK_COLOURS{
    Rgba{230, 30, 30, 255}, Rgba{30, 200, 30, 255}, Rgba{30, 30, 230, 255},
    Rgba{240, 240, 40, 255}, Rgba{30, 220, 220, 255}, Rgba{20, 20, 20, 255},
};

// `columns` x `rows` blocks of `side` pixels, 'a', 'b', ... row by row.
inline RgbaImage lettered_blocks(int columns, int rows, int side) {
    RgbaImage image(columns * side, rows * side);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            image.set_pixel(x, y, BLOCK_COLOURS[static_cast<std::size_t>(y / side * columns + x / side)]);
        }
    }
    return image;
}

// The block whose colour is nearest.
inline char nearest_letter(Rgba p) {
    int nearest = 0, best = 1 << 30;
    for (int i = 0; i < static_cast<int>(BLOCK_COLOURS.size()); ++i) {
        const Rgba c = BLOCK_COLOURS[static_cast<std::size_t>(i)];
        const int distance = std::abs(p.r - c.r) + std::abs(p.g - c.g) + std::abs(p.b - c.b);
        if (distance < best) best = distance, nearest = i;
    }
    return static_cast<char>('a' + nearest);
}

// The letters of an image of `columns` x `rows` blocks, each read at its
// block's centre as the nearest block colour, rows joined by '/'.
inline std::string block_rows(const RgbaImage& image, int columns, int rows) {
    std::string letters;
    for (int row = 0; row < rows; ++row) {
        if (row > 0) letters += '/';
        for (int column = 0; column < columns; ++column) {
            letters += nearest_letter(image.pixel((2 * column + 1) * image.width() / (2 * columns),
                                                  (2 * row + 1) * image.height() / (2 * rows)));
        }
    }
    return letters;
}

// The letters of three blocks by two, or two by three when taller than wide.
inline std::string abc_def_rows(const RgbaImage& image) {
    const bool wide = image.width() > image.height();
    return block_rows(image, wide ? 3 : 2, wide ? 2 : 3);
}

// How a viewer shows an image stored as the blocks "abc" over "def" for
// each orientation 1..8, row by row.
inline constexpr std::array<std::string_view, 8> SHOWN_ABC_DEF{
    "abc/def", "cba/fed", "fed/cba", "def/abc", "ad/be/cf", "da/eb/fc", "fc/eb/da", "cf/be/ad",
};

}  // namespace quorvel::testing
