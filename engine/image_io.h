#pragma once

// The engine's image layer: decoding, chosen by content and never by file
// name, through the library each format's own community keeps: JPEG through
// libjpeg-turbo, PNG through libspng, WebP through libwebp, GIF through
// giflib; BMP, ICO and CUR through the project's own readers. Each refuses a
// file that is cut short or damaged. Formats beyond these are read only where
// a caller hands a decoder for them in (the window hands Qt's image
// plug-ins in).

#include "formats/outcome.h"
#include "formats/pixel_mode.h"
#include "formats/rgba_image.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace quorvel {

// An image's size as its file stores it.
class ImageSize {
public:
    constexpr ImageSize() = default;
    constexpr ImageSize(int width, int height) : width_(width), height_(height) {}
    constexpr int width() const { return width_; }
    constexpr int height() const { return height_; }
    friend bool operator==(const ImageSize&, const ImageSize&) = default;

private:
    int width_ = 0;
    int height_ = 0;
};

// Upright, as viewers show it: a photograph's recorded orientation (EXIF in
// JPEG, PNG and WebP; a TIFF's own tag) is applied to the pixels and the size.
struct DecodedImage {
    RgbaImage pixels;  // 8-bit RGBA; smaller than `size` after a reduced-scale decode
    ImageSize size;    // the image's own size as the file stores it, its sides swapped by a quarter turn
    PixelMode mode = PixelMode::rgba;  // as stored
    bool has_alpha = false;  // for palette images: whether the palette holds transparency
};

struct ImageResult {
    DecodedImage image;
    std::string error;  // empty on success
    FailureKind kind = FailureKind::damaged;  // of a failure: why it was refused
    bool ok() const { return error.empty(); }
};

// A format read by its content: whether the bytes are of it, and the image
// they hold, or why not in a text without the file's name. Each reader of
// images is handed the formats it reads, in the order they are tried.
struct ImageDecoder {
    bool (*sniff)(std::span<const std::uint8_t> bytes);
    ImageResult (*decode)(std::span<const std::uint8_t> bytes, int target_side);
};
using ImageDecoders = std::span<const ImageDecoder>;

// The formats the engine reads itself: JPEG, PNG, WebP, GIF, BMP, ICO and CUR.
ImageDecoders engine_image_decoders();

// Decodes the first image of the file at `path` in the first of `decoders`
// that takes it. A caller that will shrink the image to `target_side` pixels
// a side lets a large image be reduced while it is decoded, to no less than
// four times that size.
ImageResult decode_image(const std::filesystem::path& path, int target_side = 0,
                         ImageDecoders decoders = engine_image_decoders());
// The same for a file already in memory; `name` only appears in the error.
ImageResult decode_image_data(std::span<const std::uint8_t> bytes, const std::string& name, int target_side = 0,
                              ImageDecoders decoders = engine_image_decoders());

// The icon a folder or a shortcut is given, read as decode_image reads it,
// before the shell is told to show it: the shell shows only an icon
// directory from a file named like one, so a cursor or an image of another
// format under an .ico name is refused, as is a file past MAX_ICON_FILE_BYTES.
inline constexpr std::uintmax_t MAX_ICON_FILE_BYTES = 64u << 20;
ImageResult decode_icon_file(const std::filesystem::path& path);

// The error text of a file in a format nothing here reads.
inline constexpr const char* UNSUPPORTED_IMAGE_FORMAT = "Unsupported image format";

// The pixel mode resizing leaves: palette and one-bit images are filtered in
// full colour (or grey), every other mode stays as it was.
PixelMode resized_mode(const DecodedImage& image);

}  // namespace quorvel
