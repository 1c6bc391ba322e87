#pragma once

// The engine's image layer: decoding any image Qt reads, chosen by content
// and never by file name (JPEG through libjpeg directly, everything else
// through QtGui); pixel-mode names; conversion to and from plain RGBA; PNG
// and BMP encoding.

#include "engine/formats/encoded.h"
#include "engine/formats/rgba_image.h"

#include <QByteArray>
#include <QImage>
#include <QSize>

#include <filesystem>
#include <string>

class QImageReader;

namespace quorvel {

struct DecodedImage {
    RgbaImage pixels;  // 8-bit RGBA; smaller than `size` after a reduced-scale decode
    QSize size;        // the image's own size, as stored in the file
    // The pixel mode of the image as stored: "RGBA", "RGB", "LA", "L", "P"
    // (palette) or "1" (one bit per pixel).
    std::string mode;
    bool has_alpha = false;  // for palette images: whether the palette holds transparency
};

struct ImageResult {
    DecodedImage image;
    std::string error;  // empty on success
    bool ok() const { return error.empty(); }
};

// Decodes the first image of the file at `path`. A caller that will shrink
// the image to `target_side` pixels a side lets a large JPEG be decoded at a
// reduced scale, at least four times that size.
ImageResult decode_image(const std::filesystem::path& path, int target_side = 0);
// The same for a file already in memory; `name` only appears in the error.
ImageResult decode_image_data(const QByteArray& bytes, const std::string& name, int target_side = 0);

// Lets `reader` allocate any image within the engine's pixel limit
// (image_limits.h), in place of Qt's far smaller allocation limit, and
// returns why the image it is about to read lies beyond that limit (empty
// when it does not).
std::string apply_image_limit(QImageReader& reader);

// The pixel mode resizing leaves: palette and one-bit images are filtered in
// full colour (or grey), every other mode stays as it was.
std::string resized_mode(const DecodedImage& image);

std::string pixel_mode_name(const QImage& image);
RgbaImage to_rgba(const QImage& image);
QImage to_qimage(const RgbaImage& image);

// `format` is a Qt image format name such as "PNG" or "BMP".
EncodedFile encode_image(const RgbaImage& image, const char* format);

}  // namespace quorvel
