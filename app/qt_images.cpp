#include "app/qt_images.h"

#include "formats/image_completeness.h"
#include "formats/image_limits.h"
#include "formats/orientation.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

namespace quorvel {

namespace {

// Qt allocates up to 8 bytes a pixel (16-bit RGBA) for what it decodes.
constexpr std::uint64_t MAX_QT_PIXEL_BYTES = 8;
constexpr int QT_ALLOCATION_LIMIT_MB = static_cast<int>((MAX_IMAGE_PIXELS * MAX_QT_PIXEL_BYTES >> 20) + 1);

// Whether every byte of every pixel is the same in both images; the padding
// at the end of each line, which no decoder writes, is left out.
bool same_pixels(const QImage& a, const QImage& b) {
    const auto bits = static_cast<std::size_t>(a.width()) * static_cast<std::size_t>(a.depth());
    const std::size_t whole = bits / 8;
    const unsigned rest = bits % 8;
    // Sub-byte formats fill a byte from its high bits, but for MonoLSB.
    const auto tail_mask = static_cast<uchar>(a.format() == QImage::Format_MonoLSB ? (1u << rest) - 1
                                                                                   : 0xFFu << (8 - rest));
    for (int y = 0; y < a.height(); ++y) {
        const uchar* left = a.constScanLine(y);
        const uchar* right = b.constScanLine(y);
        if (std::memcmp(left, right, whole) != 0) return false;
        if (rest != 0 && ((left[whole] ^ right[whole]) & tail_mask) != 0) return false;
    }
    return true;
}

// The plug-ins' decoders keep going when the pixel data stops short and
// leave the rest of the image as the allocator gave it, uninitialised, with
// no error. Qt's decoders write into an image of the right size and format
// when they are handed one, so a second decode into the bitwise complement
// of the first result shows every pixel the decoder never wrote: it keeps
// its complement.
bool decoder_wrote_every_pixel(const QByteArray& bytes, const QByteArray& format, const QImage& first) {
    QImage second = first.copy();
    for (int y = 0; y < second.height(); ++y) {
        uchar* line = second.scanLine(y);
        for (qsizetype x = 0; x < second.bytesPerLine(); ++x) line[x] = static_cast<uchar>(~line[x]);
    }
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    reader.setAutoTransform(false);
    apply_image_limit(reader);
    if (!reader.read(&second)) return false;
    return second.size() == first.size() && second.format() == first.format() && same_pixels(first, second);
}

// A TIFF decoder shows the pages before a cut as if they were all, and
// the first page whole even when a later one is cut.
bool reaches_its_end(const QByteArray& bytes, const QByteArray& format) {
    if (format != "tiff") return true;
    return tiff_pages({reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size())})
        .complete;
}

// Qt's names for the turns of the EXIF Orientation tag's values.
Orientation orientation_of(QImageIOHandler::Transformations turn) {
    switch (turn) {
        case QImageIOHandler::TransformationMirror: return Orientation::top_right;
        case QImageIOHandler::TransformationRotate180: return Orientation::bottom_right;
        case QImageIOHandler::TransformationFlip: return Orientation::bottom_left;
        case QImageIOHandler::TransformationFlipAndRotate90: return Orientation::left_top;
        case QImageIOHandler::TransformationRotate90: return Orientation::right_top;
        case QImageIOHandler::TransformationMirrorAndRotate90: return Orientation::right_bottom;
        case QImageIOHandler::TransformationRotate270: return Orientation::left_bottom;
        default: return Orientation::top_left;
    }
}

QByteArray unowned(std::span<const std::uint8_t> data) {
    return QByteArray::fromRawData(reinterpret_cast<const char*>(data.data()), static_cast<qsizetype>(data.size()));
}

// Whether an image plug-in takes the bytes, by their content.
bool qt_reads(std::span<const std::uint8_t> data) {
    QBuffer buffer;
    buffer.setData(unowned(data));
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    return reader.canRead();
}

// Qt's plug-ins read at the stored size; the request changes nothing.
ImageResult decode_with_qt(std::span<const std::uint8_t> data, int) {
    const QByteArray bytes = unowned(data);
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    // Some plug-ins turn by default; the check below compares stored pixels.
    reader.setAutoTransform(false);
    if (!reader.canRead()) return ImageResult{{}, UNSUPPORTED_IMAGE_FORMAT, FailureKind::unsupported};
    const QByteArray format = reader.format();
    if (const std::string refused = apply_image_limit(reader); !refused.empty()) {
        return ImageResult{{}, refused, FailureKind::too_large};
    }
    const QImage image = reader.read();
    if (image.isNull()) return ImageResult{{}, reader.errorString().toStdString()};
    if (!reaches_its_end(bytes, format) || !decoder_wrote_every_pixel(bytes, format, image)) {
        return ImageResult{{}, "the file ends before the image does", FailureKind::cut_short};
    }
    // Read as stored, which the check above needs, and turned here as the
    // engine turns its own formats (a TIFF records its orientation too).
    DecodedImage decoded;
    decoded.mode = pixel_mode_of(image);
    decoded.has_alpha = image.hasAlphaChannel();
    decoded.pixels = upright_rgba(image, reader);
    decoded.size = ImageSize(decoded.pixels.width(), decoded.pixels.height());
    return ImageResult{std::move(decoded), {}};
}

}  // namespace

ImageDecoders window_image_decoders() {
    // The engine's own formats first, then every plug-in's.
    static const std::vector<ImageDecoder> decoders = [] {
        const ImageDecoders own = engine_image_decoders();
        std::vector<ImageDecoder> all(own.begin(), own.end());
        all.push_back({qt_reads, decode_with_qt});
        return all;
    }();
    return decoders;
}

ImageResult decode_image_data(const QByteArray& bytes, const std::string& name, int target_side) {
    return decode_image_data(std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                       static_cast<std::size_t>(bytes.size())),
                             name, target_side, window_image_decoders());
}

std::string apply_image_limit(QImageReader& reader) {
    reader.setAllocationLimit(QT_ALLOCATION_LIMIT_MB);
    const QSize size = reader.size();
    const auto width = static_cast<std::uint64_t>(std::max(size.width(), 0));
    const auto height = static_cast<std::uint64_t>(std::max(size.height(), 0));
    return exceeds_image_limit(width, height) ? image_too_large(width, height) : std::string();
}

RgbaImage upright_rgba(const QImage& image, const QImageReader& reader) {
    return upright(to_rgba(image), orientation_of(reader.transformation()));
}

PixelMode pixel_mode_of(const QImage& image) {
    switch (image.format()) {
        case QImage::Format_Mono:
        case QImage::Format_MonoLSB: return PixelMode::one_bit;
        case QImage::Format_Indexed8: return PixelMode::palette;
        case QImage::Format_Grayscale8:
        case QImage::Format_Grayscale16: return PixelMode::grey;
        default: return image.hasAlphaChannel() ? PixelMode::rgba : PixelMode::rgb;
    }
}

RgbaImage to_rgba(const QImage& image) {
    const auto width = static_cast<std::size_t>(image.width());
    std::vector<std::uint8_t> bytes(width * static_cast<std::size_t>(image.height()) * 4);
    std::uint8_t* out = bytes.data();
    // What Qt decodes most images to is converted in one pass, without a
    // second full-size copy: large photographs make this count.
    if (image.format() == QImage::Format_ARGB32 || image.format() == QImage::Format_RGB32) {
        const bool opaque = image.format() == QImage::Format_RGB32;
        for (int y = 0; y < image.height(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (std::size_t x = 0; x < width; ++x, out += 4) {
                out[0] = static_cast<std::uint8_t>(qRed(line[x]));
                out[1] = static_cast<std::uint8_t>(qGreen(line[x]));
                out[2] = static_cast<std::uint8_t>(qBlue(line[x]));
                out[3] = static_cast<std::uint8_t>(opaque ? 255 : qAlpha(line[x]));
            }
        }
    } else {
        const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
        for (int y = 0; y < rgba.height(); ++y, out += width * 4) std::memcpy(out, rgba.constScanLine(y), width * 4);
    }
    return RgbaImage::adopt(image.width(), image.height(), std::move(bytes));
}

QImage to_qimage(const RgbaImage& image) {
    QImage out(image.width(), image.height(), QImage::Format_RGBA8888);
    const auto row_bytes = static_cast<std::size_t>(image.width()) * 4;
    for (int y = 0; y < image.height(); ++y) {
        std::memcpy(out.scanLine(y), image.bytes().data() + static_cast<std::size_t>(y) * row_bytes, row_bytes);
    }
    return out;
}

EncodedFile encode_image(const RgbaImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (!writer.write(to_qimage(image))) return {{}, "cannot encode the image: " + writer.errorString().toStdString()};
    return {{bytes.begin(), bytes.end()}, {}};
}

}  // namespace quorvel
