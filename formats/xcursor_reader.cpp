/*
 * Turns the bytes of an Xcursor file into straight-alpha RGBA images, each with its nominal size,
 * hot spot and delay. The reader checks the file header, then walks the table of contents in file
 * order; for each image entry it validates the chunk header, takes the pixel bytes, and converts
 * them one by one. Every length is checked before the bytes behind it are read, which is what lets
 * the code dereference the results of `u32` directly. The first bad image fails the whole file, so
 * a caller gets all images or none.
 */
#include "formats/xcursor_reader.h"

#include "formats/byte_io.h"

#include <algorithm>
#include <string>

namespace quorvel {

namespace {

constexpr std::string_view XCURSOR_MAGIC = "Xcur";
// magic, header size, version, ntoc
constexpr std::uint32_t FILE_HEADER_BYTES = 16;
// type, subtype, position
constexpr std::size_t TOC_ENTRY_BYTES = 12;
constexpr std::uint32_t XCURSOR_IMAGE_TYPE = 0xfffd0002;
// header, type, subtype, version, width, height, xhot, yhot, delay
constexpr std::uint32_t IMAGE_HEADER_BYTES = 36;

Failure cut_short(const std::string& where) { return fail(FailureKind::cut_short, "Xcursor 文件不完整：" + where); }
Failure damaged(const std::string& why) { return fail(FailureKind::damaged, "Xcursor 文件已损坏：" + why); }

// Premultiplied ARGB as straight RGBA. A colour above its alpha, which no
// premultiplication gives, is taken at full strength.
Rgba straight(std::uint32_t argb) {
    const std::uint32_t a = argb >> 24;
    // Keeps the division below from dividing by zero; whatever colour a fully transparent pixel
    // carried is dropped.
    if (a == 0) return {};
    const auto unmultiply = [a](std::uint32_t c) {
        // Adding a / 2 rounds to nearest: with a = 128, c = 64 gives (16320 + 64) / 128 = 128,
        // while c = 200 gives 398 and is capped at 255.
        return static_cast<std::uint8_t>(std::min<std::uint32_t>(255, (c * 255 + a / 2) / a));
    };
    return {unmultiply(argb >> 16 & 0xff), unmultiply(argb >> 8 & 0xff), unmultiply(argb & 0xff),
            static_cast<std::uint8_t>(a)};
}

struct ImageHeader {
    std::uint32_t nominal_size, width, height, xhot, yhot, delay;
};

// The chunk at `position`, announced by its table entry as an image of
// `nominal_size`; its pixels follow the header.
Outcome<ImageHeader> image_header(const bytes::Reader& in, std::size_t position, std::uint32_t nominal_size,
                                  std::size_t index) {
    const std::string which = "第 " + std::to_string(index + 1) + " 个图像";
    if (!in.has(position, IMAGE_HEADER_BYTES)) return cut_short(which + "的头部在文件末尾之后");
    // Valid for n from 0 to 8 only, the 36 bytes checked just above.
    const auto field = [&](std::size_t n) { return *in.u32(position + 4 * n); };
    if (field(0) != IMAGE_HEADER_BYTES) return damaged(which + "的头部长度不是 36");
    if (field(1) != XCURSOR_IMAGE_TYPE || field(2) != nominal_size) return damaged(which + "与目录中的记录不符");
    // Filled in member order; field 3, the version, is skipped without a check.
    ImageHeader header{field(2), field(4), field(5), field(6), field(7), field(8)};
    // Refusing zero sides also keeps `side - 1` in the caller's hot spot clamp from wrapping
    // around.
    if (header.width == 0 || header.height == 0 || header.width > XCURSOR_MAX_SIDE || header.height > XCURSOR_MAX_SIDE) {
        return damaged(which + "的尺寸 " + std::to_string(header.width) + "×" + std::to_string(header.height) + " 无效");
    }
    if (header.xhot > header.width || header.yhot > header.height) return damaged(which + "的热点在图像之外");
    return header;
}

}  // namespace

bool is_xcursor_file(std::span<const std::uint8_t> bytes) { return bytes::Reader(bytes).fourcc_is(0, XCURSOR_MAGIC); }

Outcome<XcursorFile> read_xcursor_file(std::span<const std::uint8_t> bytes, const XcursorLimits& limits) {
    const bytes::Reader in(bytes);
    if (!in.has(0, FILE_HEADER_BYTES)) {
        // Anything that begins as the magic does is a file that stops short.
        const std::string_view start(reinterpret_cast<const char*>(bytes.data()), std::min<std::size_t>(bytes.size(), 4));
        // An empty file or one holding just "Xc" counts as cut short, since both are prefixes of
        // the magic; "RIFF" counts as damaged.
        return XCURSOR_MAGIC.starts_with(start) ? cut_short("文件头不完整") : damaged("不是 Xcursor 文件");
    }
    if (!is_xcursor_file(bytes)) return damaged("不是 Xcursor 文件");
    const std::uint32_t header_bytes = *in.u32(4);
    const std::uint32_t ntoc = *in.u32(12);
    // A longer header is accepted, and the table is then looked for after its stated length.
    if (header_bytes < FILE_HEADER_BYTES) return damaged("文件头长度小于 16");
    if (ntoc > limits.max_toc_entries) {
        return fail(FailureKind::too_large,
                    "Xcursor 文件的目录有 " + std::to_string(ntoc) + " 项，超过 " + std::to_string(limits.max_toc_entries) + " 项");
    }
    // Covers the whole table at once, so the loop can read any entry unchecked.
    if (!in.has(header_bytes, std::size_t{ntoc} * TOC_ENTRY_BYTES)) return cut_short("目录在文件末尾之后");

    XcursorFile file;
    std::int64_t pixels = 0;
    for (std::size_t i = 0; i < ntoc; ++i) {
        const std::size_t entry = header_bytes + i * TOC_ENTRY_BYTES;
        // Entries of other types are passed over, so error messages number images, not table
        // entries.
        if (*in.u32(entry) != XCURSOR_IMAGE_TYPE) continue;
        auto header = image_header(in, *in.u32(entry + 8), *in.u32(entry + 4), file.images.size());
        if (!header) return header.failure();
        const std::size_t count = std::size_t{header->width} * header->height;
        const auto data = in.slice(std::size_t{*in.u32(entry + 8)} + IMAGE_HEADER_BYTES, count * 4);
        if (!data) return cut_short("第 " + std::to_string(file.images.size() + 1) + " 个图像的像素在文件末尾之后");
        pixels += static_cast<std::int64_t>(count);
        // The sum runs over all images and is tested before this one's RGBA buffer is allocated;
        // entries that share one chunk count each time.
        if (pixels > limits.max_pixels) {
            return fail(FailureKind::too_large,
                        "Xcursor 文件的图像共超过 " + std::to_string(limits.max_pixels) + " 像素");
        }
        const bytes::Reader argb(*data);
        const int width = static_cast<int>(header->width), height = static_cast<int>(header->height);
        RgbaImage image(width, height);
        auto out = image.bytes();
        for (std::size_t p = 0; p < count; ++p) {
            const Rgba pixel = straight(*argb.u32(p * 4));
            out[p * 4] = pixel.r;
            out[p * 4 + 1] = pixel.g;
            out[p * 4 + 2] = pixel.b;
            out[p * 4 + 3] = pixel.a;
        }
        // On the edge, as the X library allows, is just past the last pixel.
        const auto hot = [](std::uint32_t spot, std::uint32_t side) {
            // For a side of 32, a spot of 32 becomes 31.
            return static_cast<std::uint16_t>(std::min(spot, side - 1));
        };
        file.images.push_back({header->nominal_size,
                               {std::move(image), hot(header->xhot, header->width), hot(header->yhot, header->height), 32},
                               header->delay});
    }
    // Reached with an empty table as well as one without image entries.
    if (file.images.empty()) return damaged("没有图像");
    return file;
}

}  // namespace quorvel
