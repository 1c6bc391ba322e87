#include "engine/image_io.h"

#include "engine/diagnostics.h"
#include "formats/bmp_decoder.h"
#include "formats/cursor_reader.h"
#include "formats/exif_orientation.h"
#include "formats/gif_reader.h"
#include "formats/icon_container.h"
#include "formats/image_limits.h"
#include "formats/jpeg_decoder.h"
#include "formats/png.h"
#include "formats/webp_decoder.h"
#include "engine/input_file.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace quorvel {

namespace {

ImageResult failure(const Failure& why) { return {{}, why.text, why.kind}; }

// The refusal of the file `name`, in the words every reader of images uses.
ImageResult failure(const std::string& name, const std::string& why, FailureKind kind) {
    return {{}, "cannot read the image " + name + ": " + why, kind};
}

ImageResult decoded(RgbaImage pixels, int width, int height, PixelMode mode, bool has_alpha) {
    DecodedImage image;
    image.pixels = std::move(pixels);
    image.size = ImageSize(width, height);
    image.mode = mode;
    image.has_alpha = has_alpha;
    return {std::move(image), {}};
}

// ICONDIR: a reserved zero, type 1 (icon) or 2 (cursor) and a count above zero.
bool has_icon_signature(std::span<const std::uint8_t> data) {
    return data.size() >= 6 && data[0] == 0 && data[1] == 0 && (data[2] == 1 || data[2] == 2) && data[3] == 0 &&
           (data[4] != 0 || data[5] != 0);
}

ImageResult decode_jpeg_data(std::span<const std::uint8_t> data, int target_side) {
    Outcome<JpegImage> jpeg = decode_jpeg(data, target_side);
    if (!jpeg) return failure(jpeg.failure());
    return decoded(std::move(jpeg->pixels), jpeg->width, jpeg->height, jpeg->grey ? PixelMode::grey : PixelMode::rgb,
                   false);
}

ImageResult decode_png_data(std::span<const std::uint8_t> data, int target_side) {
    // Refused past the engine's own pixel limit, in its words.
    const PngLimits limits{std::numeric_limits<std::int32_t>::max(), MAX_IMAGE_PIXELS, image_too_large};
    Outcome<PngDecoded> png = decode_png(data, limits, target_side);
    if (!png) return failure(png.failure());
    return decoded(std::move(png->image), png->width, png->height, png->mode, png->transparency);
}

ImageResult decode_webp_data(std::span<const std::uint8_t> data, int target_side) {
    Outcome<WebpDecoded> webp = decode_webp(data, target_side);
    if (!webp) return failure(webp.failure());
    return decoded(std::move(webp->image), webp->width, webp->height, webp->alpha ? PixelMode::rgba : PixelMode::rgb,
                   webp->alpha);
}

ImageResult decode_bmp_data(std::span<const std::uint8_t> data, int target_side) {
    Outcome<BmpDecoded> bmp = decode_bmp(data, target_side);
    if (!bmp) return failure(bmp.failure());
    return decoded(std::move(bmp->image), bmp->width, bmp->height, bmp->mode, bmp->mode == PixelMode::rgba);
}

// The first frame on the GIF's whole screen, as a browser first shows it.
ImageResult decode_gif_data(std::span<const std::uint8_t> data, int target_side) {
    Outcome<GifStill> still = read_gif_still(data, target_side);
    if (!still) return failure(still.failure());
    return decoded(std::move(still->image), still->width, still->height, PixelMode::palette, still->clear);
}

// An icon or cursor file holds one image per size. The largest shows it
// best, whether it is then resized or shrunk to a cursor; of two the same
// size, the one with more colours.
// Every size of them is small; the request changes nothing.
ImageResult decode_icon_data(std::span<const std::uint8_t> data, int) {
    Outcome<CursorFile> read = read_cursor(data);
    if (!read) return failure(read.failure());
    auto& frames = read->frames;
    const auto rank = [](const CursorFrame& f) {
        return std::pair(std::int64_t{f.image.width()} * f.image.height(), f.bits_per_pixel);
    };
    const auto best = std::max_element(frames.begin(), frames.end(),
                                       [&](const CursorFrame& a, const CursorFrame& b) { return rank(a) < rank(b); });
    const int width = best->image.width(), height = best->image.height();
    return decoded(std::move(best->image), width, height, PixelMode::rgba, true);
}

// Turned as viewers show it. The decoders are asked for a square, which a
// quarter turn leaves as it is; the pixel limit counts width times height,
// the same either way up.
template <ImageResult (*decode)(std::span<const std::uint8_t>, int), Orientation (*orientation)(std::span<const std::uint8_t>)>
ImageResult upright_decode(std::span<const std::uint8_t> data, int target_side) {
    ImageResult read = decode(data, target_side);
    if (!read.ok()) return read;
    const Orientation turn = orientation(data);
    read.image.pixels = upright(std::move(read.image.pixels), turn);
    if (swaps_sides(turn)) read.image.size = ImageSize(read.image.size.height(), read.image.size.width());
    return read;
}

// The formats the engine reads itself, each told by its signature, in this
// order; turned upright where they record which way up they are shown.
constexpr ImageDecoder ENGINE_DECODERS[] = {
    {has_jpeg_signature, upright_decode<decode_jpeg_data, jpeg_orientation>},
    {has_png_signature, upright_decode<decode_png_data, png_orientation>},
    {has_webp_signature, upright_decode<decode_webp_data, webp_orientation>},
    {has_gif_signature, decode_gif_data},
    {has_bmp_signature, decode_bmp_data},
    {has_icon_signature, decode_icon_data},
};

}  // namespace

ImageDecoders engine_image_decoders() { return ENGINE_DECODERS; }

ImageResult decode_image(const std::filesystem::path& path, int target_side, ImageDecoders decoders) {
    const InputFile file = read_input_file(path);
    if (!file) return failure(path_text(path), file.failure().text, file.failure().kind);
    return decode_image_data(*file, path_text(path), target_side, decoders);
}

ImageResult decode_icon_file(const std::filesystem::path& path) {
    const std::string name = path_text(path);
    const InputFile file = read_input_file(path, MAX_ICON_FILE_BYTES);
    if (!file) return failure(name, file.failure().text, file.failure().kind);
    if (file->empty()) return failure(name, "the file is empty", FailureKind::cut_short);
    if (!has_icon_signature(*file)) {
        return failure(name, "it is not an ICO file (it does not start with an icon directory)", FailureKind::unsupported);
    }
    if ((*file)[2] != icon_container::TYPE_ICON) return failure(name, "it is a cursor file, not an icon", FailureKind::unsupported);
    ImageResult read = decode_icon_data(*file, 0);
    if (!read.ok()) return failure(name, read.error, read.kind);
    return read;
}

ImageResult decode_image_data(std::span<const std::uint8_t> data, const std::string& name, int target_side,
                              ImageDecoders decoders) {
    if (data.empty()) return failure(name, "the file is empty", FailureKind::cut_short);
    for (const ImageDecoder& format : decoders) {
        if (!format.sniff(data)) continue;
        ImageResult read = format.decode(data, target_side);
        if (!read.ok()) return failure(name, read.error, read.kind);
        return read;
    }
    return failure(name, UNSUPPORTED_IMAGE_FORMAT, FailureKind::unsupported);
}

PixelMode resized_mode(const DecodedImage& image) {
    if (image.mode == PixelMode::palette) return image.has_alpha ? PixelMode::rgba : PixelMode::rgb;
    if (image.mode == PixelMode::one_bit) return PixelMode::grey;
    return image.mode;
}

}  // namespace quorvel
