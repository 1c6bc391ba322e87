#pragma once

// Where the window's Qt images meet the engine's: conversions between
// QImage and the engine's RGBA images, encoding through Qt's writers, and
// the formats only Qt's image plug-ins read (TIFF, PPM, TGA, XPM and the
// like), which the window adds to what the engine reads itself.

#include "formats/encoded.h"
#include "formats/rgba_image.h"
#include "engine/image_io.h"

#include <QByteArray>
#include <QImage>

#include <string>

class QImageReader;

namespace quorvel {

// The formats the window reads: the engine's own, then every format a Qt
// image plug-in reads. The window hands them to each reader of images.
ImageDecoders window_image_decoders();

// The window's decoding of a file already in memory in a QByteArray.
ImageResult decode_image_data(const QByteArray& bytes, const std::string& name, int target_side = 0);

// Lets `reader` allocate any image within the engine's pixel limit
// (image_limits.h), in place of Qt's far smaller allocation limit, and
// returns why the image it is about to read lies beyond that limit (empty
// when it does not).
std::string apply_image_limit(QImageReader& reader);

// The pixels of `image`, which `reader` has just read as the file stores
// them, turned as the file records (a TIFF's Orientation tag, for one).
RgbaImage upright_rgba(const QImage& image, const QImageReader& reader);

PixelMode pixel_mode_of(const QImage& image);
RgbaImage to_rgba(const QImage& image);
QImage to_qimage(const RgbaImage& image);

// `format` is a Qt image format name such as "PNG" or "BMP".
EncodedFile encode_image(const RgbaImage& image, const char* format);

}  // namespace quorvel
