#pragma once

// The container shared by CUR and ICO files: a 6-byte ICONDIR, one 16-byte
// ICONDIRENTRY per image, then the images' data. The two formats differ only
// in the resource type and in what the entry's bytes 4-7 hold (hot spot for a
// cursor, planes and bit count for an icon).

#include "formats/encoded.h"
#include "formats/rgba_image.h"

#include <cstdint>
#include <vector>

namespace quorvel::icon_container {

inline constexpr std::uint16_t TYPE_ICON = 1;
inline constexpr std::uint16_t TYPE_CURSOR = 2;
inline constexpr std::size_t ICONDIR_SIZE = 6;
inline constexpr std::size_t ICONDIRENTRY_SIZE = 16;
// Where an ICONDIRENTRY holds dwImageOffset, the one field that changes when
// an image moves to another container.
inline constexpr std::size_t IMAGE_OFFSET_AT = 12;
inline constexpr std::size_t BITMAPINFOHEADER_SIZE = 40;
// The entry stores each side in one byte, 0 meaning 256.
inline constexpr int MAX_SIDE = 256;

struct Entry {
    int width = 0;
    int height = 0;
    std::uint16_t field4 = 0;  // cursor: hot spot x; icon: colour planes
    std::uint16_t field6 = 0;  // cursor: hot spot y; icon: bits per pixel
    std::vector<std::uint8_t> data;
};

// The image data of a 32-bit entry: BITMAPINFOHEADER (height doubled for the
// mask), the colour rows bottom-up in B, G, R, A with straight alpha, and the
// AND mask with a 1 bit wherever alpha is below 128.
std::vector<std::uint8_t> encode_dib(const RgbaImage& image);

// The image data as the system expects it at the image's size: a PNG stream
// when a side is 256 (compressed for speed when `fast`), the bitmap of
// encode_dib otherwise.
std::vector<std::uint8_t> encode_data(const RgbaImage& image, bool fast = false);

// Why an image of this size cannot be an entry, or empty when it can.
std::string check_size(const RgbaImage& image);

std::vector<std::uint8_t> encode(std::uint16_t type, const std::vector<Entry>& entries);

}  // namespace quorvel::icon_container
