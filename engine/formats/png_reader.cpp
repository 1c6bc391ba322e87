#include "engine/formats/png.h"

#include "engine/formats/zlib_stream.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>

namespace quorvel {

namespace {

constexpr std::array<std::uint8_t, 8> SIGNATURE{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

enum ColourType : std::uint8_t { GREY = 0, RGB = 2, PALETTE = 3, GREY_ALPHA = 4, RGB_ALPHA = 6 };

std::uint32_t big_endian_u32(std::span<const std::uint8_t> data, std::size_t at) {
    return static_cast<std::uint32_t>(data[at]) << 24 | static_cast<std::uint32_t>(data[at + 1]) << 16 |
           static_cast<std::uint32_t>(data[at + 2]) << 8 | data[at + 3];
}

struct Header {
    std::int64_t width = 0;
    std::int64_t height = 0;
    unsigned depth = 0;
    ColourType colour = GREY;
    bool interlaced = false;

    unsigned channels() const {
        switch (colour) {
            case RGB: return 3;
            case GREY_ALPHA: return 2;
            case RGB_ALPHA: return 4;
            default: return 1;
        }
    }
    unsigned bits_per_pixel() const { return channels() * depth; }
    std::size_t row_bytes(std::int64_t pixels) const {
        return static_cast<std::size_t>((pixels * bits_per_pixel() + 7) / 8);
    }
};

bool valid_depth(ColourType colour, unsigned depth) {
    switch (colour) {
        case GREY: return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
        case PALETTE: return depth == 1 || depth == 2 || depth == 4 || depth == 8;
        case RGB:
        case GREY_ALPHA:
        case RGB_ALPHA: return depth == 8 || depth == 16;
    }
    return false;
}

// The seven passes of Adam7 interlacing: first column and row, then steps.
struct Pass {
    int x0, y0, dx, dy;
};
constexpr std::array<Pass, 7> ADAM7{{{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                     {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}}};
constexpr Pass WHOLE{0, 0, 1, 1};

std::int64_t pass_extent(std::int64_t size, int start, int step) { return size > start ? (size - start + step - 1) / step : 0; }

std::uint8_t paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return static_cast<std::uint8_t>(a);
    return static_cast<std::uint8_t>(pb <= pc ? b : c);
}

// Undoes the row filters of one (sub)image in place; false for an unknown filter.
bool unfilter(std::span<std::uint8_t> rows, std::size_t row_bytes, std::size_t height, std::size_t pixel_bytes) {
    std::uint8_t* previous = nullptr;
    for (std::size_t y = 0; y < height; ++y) {
        std::uint8_t* row = rows.data() + y * (row_bytes + 1);
        const std::uint8_t filter = row[0];
        std::uint8_t* p = row + 1;
        for (std::size_t i = 0; i < row_bytes; ++i) {
            const int a = i >= pixel_bytes ? p[i - pixel_bytes] : 0;
            const int b = previous ? previous[i] : 0;
            const int c = previous && i >= pixel_bytes ? previous[i - pixel_bytes] : 0;
            switch (filter) {
                case 0: break;
                case 1: p[i] = static_cast<std::uint8_t>(p[i] + a); break;
                case 2: p[i] = static_cast<std::uint8_t>(p[i] + b); break;
                case 3: p[i] = static_cast<std::uint8_t>(p[i] + (a + b) / 2); break;
                case 4: p[i] = static_cast<std::uint8_t>(p[i] + paeth(a, b, c)); break;
                default: return false;
            }
        }
        previous = p;
    }
    return true;
}

struct Palette {
    std::vector<Rgba> entries;
    // tRNS for grey and RGB images: the one colour, at full sample depth, that is transparent.
    std::optional<std::array<unsigned, 3>> transparent;
};

unsigned sample(const std::uint8_t* row, std::int64_t index, unsigned depth) {
    if (depth == 16) return static_cast<unsigned>(row[index * 2] << 8 | row[index * 2 + 1]);
    if (depth == 8) return row[index];
    const std::int64_t bit = index * depth;
    return row[bit / 8] >> (8 - depth - bit % 8) & ((1u << depth) - 1);
}

Rgba to_rgba(const Header& h, const Palette& palette, const std::uint8_t* row, std::int64_t x) {
    const unsigned n = h.channels();
    auto s = [&](unsigned channel) { return sample(row, x * n + channel, h.depth); };
    auto eight = [&](unsigned value) {
        const unsigned max = (1u << h.depth) - 1;
        // 16-bit samples are rounded to the nearest 8-bit value, as QImage does.
        return static_cast<std::uint8_t>(h.depth == 16 ? (value * 255 + 32767) / 65535 : value * 255 / max);
    };
    switch (h.colour) {
        case GREY: {
            const unsigned v = s(0);
            const bool clear = palette.transparent && (*palette.transparent)[0] == v;
            return {eight(v), eight(v), eight(v), static_cast<std::uint8_t>(clear ? 0 : 255)};
        }
        case GREY_ALPHA: return {eight(s(0)), eight(s(0)), eight(s(0)), eight(s(1))};
        case RGB: {
            const std::array<unsigned, 3> v{s(0), s(1), s(2)};
            const bool clear = palette.transparent && *palette.transparent == v;
            return {eight(v[0]), eight(v[1]), eight(v[2]), static_cast<std::uint8_t>(clear ? 0 : 255)};
        }
        case RGB_ALPHA: return {eight(s(0)), eight(s(1)), eight(s(2)), eight(s(3))};
        case PALETTE: {
            const unsigned index = s(0);
            return index < palette.entries.size() ? palette.entries[index] : Rgba{0, 0, 0, 255};
        }
    }
    return {};
}

}  // namespace

bool has_png_signature(std::span<const std::uint8_t> data) {
    return data.size() >= SIGNATURE.size() && std::equal(SIGNATURE.begin(), SIGNATURE.end(), data.begin());
}

PngDecoded decode_png(std::span<const std::uint8_t> data, std::int64_t max_side, std::int64_t max_pixels) {
    auto failure = [](std::string why) { return PngDecoded{{}, std::move(why)}; };
    if (!has_png_signature(data)) return failure("not a PNG image");

    Header header;
    Palette palette;
    std::vector<std::uint8_t> compressed;
    bool seen_header = false, seen_end = false;
    std::size_t at = SIGNATURE.size();
    while (!seen_end) {
        if (data.size() - at < 12) return failure("the PNG image ends early");
        const std::uint32_t length = big_endian_u32(data, at);
        if (length > data.size() - at - 12) return failure("a PNG chunk runs past the end");
        const auto type = data.subspan(at + 4, 4);
        const auto body = data.subspan(at + 8, length);
        if (zlib::crc32(data.subspan(at + 4, length + 4)) != big_endian_u32(data, at + 8 + length)) {
            return failure("a PNG chunk fails its checksum");
        }
        const std::string name(type.begin(), type.end());
        if (!seen_header && name != "IHDR") return failure("the PNG image does not start with its header");
        if (name == "IHDR") {
            if (seen_header || length != 13) return failure("the PNG header is damaged");
            header.width = big_endian_u32(body, 0);
            header.height = big_endian_u32(body, 4);
            header.depth = body[8];
            header.colour = static_cast<ColourType>(body[9]);
            header.interlaced = body[12] == 1;
            if (!valid_depth(header.colour, header.depth) || body[10] != 0 || body[11] != 0 || body[12] > 1) {
                return failure("the PNG header names an unknown format");
            }
            if (header.width < 1 || header.height < 1 || header.width > max_side || header.height > max_side ||
                header.width * header.height > max_pixels) {
                return failure("a PNG image of " + std::to_string(header.width) + "x" + std::to_string(header.height) +
                               " pixels is larger than allowed");
            }
            seen_header = true;
        } else if (name == "PLTE") {
            if (length % 3 != 0 || length / 3 > 256) return failure("the PNG palette is damaged");
            for (std::size_t i = 0; i < length; i += 3) palette.entries.push_back({body[i], body[i + 1], body[i + 2], 255});
        } else if (name == "tRNS") {
            if (header.colour == PALETTE) {
                for (std::size_t i = 0; i < length && i < palette.entries.size(); ++i) palette.entries[i].a = body[i];
            } else if (header.colour == GREY && length >= 2) {
                palette.transparent = {static_cast<unsigned>(body[0] << 8 | body[1]), 0, 0};
            } else if (header.colour == RGB && length >= 6) {
                palette.transparent = {static_cast<unsigned>(body[0] << 8 | body[1]),
                                       static_cast<unsigned>(body[2] << 8 | body[3]),
                                       static_cast<unsigned>(body[4] << 8 | body[5])};
            }
        } else if (name == "IDAT") {
            compressed.insert(compressed.end(), body.begin(), body.end());
        } else if (name == "IEND") {
            seen_end = true;
        } else if (!(type[0] & 0x20)) {
            return failure("the PNG image needs a part this reader does not know: " + name);
        }
        at += 12 + length;
    }
    if (header.colour == PALETTE && palette.entries.empty()) return failure("the PNG image lacks its palette");

    const auto passes = header.interlaced ? std::span<const Pass>(ADAM7) : std::span<const Pass>(&WHOLE, 1);
    std::size_t expected = 0;
    for (const Pass& pass : passes) {
        const std::int64_t w = pass_extent(header.width, pass.x0, pass.dx);
        const std::int64_t h = pass_extent(header.height, pass.y0, pass.dy);
        if (w > 0 && h > 0) expected += static_cast<std::size_t>(h) * (header.row_bytes(w) + 1);
    }
    auto raw = zlib::decompress(compressed, expected);
    if (!raw.ok()) return failure(raw.error);
    if (raw.bytes.size() != expected) return failure("the PNG image holds fewer pixels than its size");

    PngDecoded decoded{RgbaImage(static_cast<int>(header.width), static_cast<int>(header.height)), {}};
    const std::size_t pixel_bytes = std::max<std::size_t>(1, header.bits_per_pixel() / 8);
    std::size_t offset = 0;
    for (const Pass& pass : passes) {
        const std::int64_t w = pass_extent(header.width, pass.x0, pass.dx);
        const std::int64_t h = pass_extent(header.height, pass.y0, pass.dy);
        if (w == 0 || h == 0) continue;
        const std::size_t row_bytes = header.row_bytes(w);
        const auto rows = std::span(raw.bytes).subspan(offset, static_cast<std::size_t>(h) * (row_bytes + 1));
        if (!unfilter(rows, row_bytes, static_cast<std::size_t>(h), pixel_bytes)) {
            return failure("the PNG image uses an unknown row filter");
        }
        for (std::int64_t y = 0; y < h; ++y) {
            const std::uint8_t* row = rows.data() + static_cast<std::size_t>(y) * (row_bytes + 1) + 1;
            for (std::int64_t x = 0; x < w; ++x) {
                decoded.image.set_pixel(static_cast<int>(pass.x0 + x * pass.dx), static_cast<int>(pass.y0 + y * pass.dy),
                                        to_rgba(header, palette, row, x));
            }
        }
        offset += rows.size();
    }
    return decoded;
}

}  // namespace quorvel
