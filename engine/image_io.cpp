#include "engine/image_io.h"

#include "engine/diagnostics.h"
#include "engine/formats/gif_outline.h"
#include "engine/formats/image_completeness.h"
#include "engine/formats/image_limits.h"
#include "engine/formats/jpeg_decoder.h"
#include "engine/formats/png.h"
#include "engine/formats/webp_decoder.h"
#include "engine/input_file.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>

#include <algorithm>
#include <cstring>
#include <limits>

namespace quorvel {

namespace {

constexpr std::uint8_t PNG_GREY_ALPHA = 4;
// Qt allocates up to 8 bytes a pixel (16-bit RGBA) for what it decodes.
constexpr std::uint64_t MAX_QT_PIXEL_BYTES = 8;
constexpr int QT_ALLOCATION_LIMIT_MB = static_cast<int>((MAX_IMAGE_PIXELS * MAX_QT_PIXEL_BYTES >> 20) + 1);

bool is_grey_alpha_png(QIODevice* device) {
    const QByteArray head = device->peek(26);
    return head.size() == 26 && head.startsWith("\x89PNG\r\n\x1a\n") && static_cast<std::uint8_t>(head[25]) == PNG_GREY_ALPHA;
}

// Qt decodes what arrived of a truncated file and fills or invents the
// rest; such a file is refused instead.
bool reaches_its_end(const QByteArray& bytes, const QByteArray& format) {
    const std::span<const std::uint8_t> data(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                             static_cast<std::size_t>(bytes.size()));
    if (format == "gif") return gif_first_image_is_complete(data);
    if (format == "bmp") return bmp_is_complete(data);
    if (format == "ico" || format == "cur") return icon_is_complete(data);
    if (format == "tiff") return tiff_pages(data).complete;
    return true;
}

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

// Most decoders keep going when the pixel data stops short and leave the
// rest of the image as the allocator gave it, uninitialised. Qt's decoders
// write into an image of the right size and format when they are handed one,
// so a second decode into the bitwise complement of the first result shows
// every pixel the decoder never wrote: it keeps its complement. This covers
// the formats without a structural check above, those of the image plug-ins
// included; a GIF decoder invents pixels rather than skip them, and a PNG
// decoder stops with an error.
bool decoder_wrote_every_pixel(const QByteArray& bytes, const QByteArray& format, int index, const QImage& first) {
    if (format == "gif" || format == "png") return true;
    QImage second = first.copy();
    for (int y = 0; y < second.height(); ++y) {
        uchar* line = second.scanLine(y);
        for (qsizetype x = 0; x < second.bytesPerLine(); ++x) line[x] = static_cast<uchar>(~line[x]);
    }
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    if (index > 0 && !reader.jumpToImage(index)) return false;
    apply_image_limit(reader);
    if (!reader.read(&second)) return false;
    return second.size() == first.size() && second.format() == first.format() && same_pixels(first, second);
}

// An icon or cursor file holds one image per size. The largest shows it
// best, whether it is then resized or shrunk to a cursor; of two the same
// size, the one with more colours. Leaves the reader at that image and
// returns its index.
int choose_largest_image(QImageReader& reader) {
    int best = 0;
    std::pair<qint64, int> best_rank{-1, 0};
    for (int index = 0; index < reader.imageCount(); ++index) {
        if (!reader.jumpToImage(index)) break;
        const QSize size = reader.size();
        const std::pair<qint64, int> rank{qint64{size.width()} * size.height(),
                                          QImage::toPixelFormat(reader.imageFormat()).bitsPerPixel()};
        if (rank > best_rank) {
            best = index;
            best_rank = rank;
        }
    }
    reader.jumpToImage(best);
    return best;
}

}  // namespace

std::string apply_image_limit(QImageReader& reader) {
    reader.setAllocationLimit(QT_ALLOCATION_LIMIT_MB);
    // A GIF's header tells its first frame; the image is its whole screen.
    // The screen is read before anything moves the device on.
    QSize screen;
    if (reader.format() == "gif") {
        const QByteArray head = reader.device()->peek(13);
        const GifOutline outline = gif_outline({reinterpret_cast<const std::uint8_t*>(head.constData()),
                                                static_cast<std::size_t>(head.size())});
        screen = QSize(static_cast<int>(outline.screen_width), static_cast<int>(outline.screen_height));
    }
    const QSize size = reader.size().expandedTo(screen);
    const auto width = static_cast<std::uint64_t>(std::max(size.width(), 0));
    const auto height = static_cast<std::uint64_t>(std::max(size.height(), 0));
    return exceeds_image_limit(width, height) ? image_too_large(width, height) : std::string();
}

std::string pixel_mode_name(const QImage& image) {
    switch (image.format()) {
        case QImage::Format_Mono:
        case QImage::Format_MonoLSB: return "1";
        case QImage::Format_Indexed8: return "P";
        case QImage::Format_Grayscale8:
        case QImage::Format_Grayscale16: return "L";
        default: return image.hasAlphaChannel() ? "RGBA" : "RGB";
    }
}

std::string resized_mode(const DecodedImage& image) {
    if (image.mode == "P") return image.has_alpha ? "RGBA" : "RGB";
    if (image.mode == "1") return "L";
    return image.mode;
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

ImageResult decode_image(const std::filesystem::path& path, int target_side) {
    const InputFile file = read_input_file(path);
    if (!file.ok()) return {{}, "cannot read the image " + path_text(path) + ": " + file.error};
    // The bytes stay in `file` for the whole decode; Qt only borrows them.
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(file.bytes.data()),
                                                     static_cast<qsizetype>(file.bytes.size()));
    return decode_image_data(bytes, path_text(path), target_side);
}

namespace {

// JPEG goes to libjpeg directly: Qt's reader passes over its warnings about
// data that stops short or is damaged, and shows grey instead.
ImageResult decode_jpeg_data(std::span<const std::uint8_t> data, const std::string& name, int target_side) {
    JpegDecoded jpeg = decode_jpeg(data, target_side);
    if (!jpeg.ok()) return {{}, "cannot read the image " + name + ": " + jpeg.error};
    DecodedImage decoded;
    decoded.size = QSize(jpeg.image.width, jpeg.image.height);
    decoded.mode = jpeg.image.grey ? "L" : "RGB";
    decoded.pixels = std::move(jpeg.image.pixels);
    return {std::move(decoded), {}};
}

// PNG goes to libspng, which stops at data that is cut short or damaged and
// reduces a large image while it reads it.
ImageResult decode_png_data(std::span<const std::uint8_t> data, const std::string& name, int target_side) {
    PngDecoded png = decode_png(data, std::numeric_limits<std::int32_t>::max(), MAX_IMAGE_PIXELS, target_side);
    if (!png.ok()) {
        const auto width = static_cast<std::uint64_t>(png.width), height = static_cast<std::uint64_t>(png.height);
        return {{}, "cannot read the image " + name + ": " +
                        (exceeds_image_limit(width, height) ? image_too_large(width, height) : png.error)};
    }
    DecodedImage decoded;
    decoded.size = QSize(png.width, png.height);
    decoded.mode = png.mode;
    decoded.has_alpha = png.transparency;
    decoded.pixels = std::move(png.image);
    return {std::move(decoded), {}};
}

// WebP goes to libwebp, on every build: Qt reads it only through a plug-in
// that a Windows installation may lack.
ImageResult decode_webp_data(std::span<const std::uint8_t> data, const std::string& name, int target_side) {
    WebpDecoded webp = decode_webp(data, target_side);
    if (!webp.ok()) return {{}, "cannot read the image " + name + ": " + webp.error};
    DecodedImage decoded;
    decoded.size = QSize(webp.width, webp.height);
    decoded.mode = webp.alpha ? "RGBA" : "RGB";
    decoded.has_alpha = webp.alpha;
    decoded.pixels = std::move(webp.image);
    return {std::move(decoded), {}};
}

}  // namespace

ImageResult decode_image_data(const QByteArray& bytes, const std::string& name, int target_side) {
    const std::span<const std::uint8_t> data(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                             static_cast<std::size_t>(bytes.size()));
    if (has_jpeg_signature(data)) return decode_jpeg_data(data, name, target_side);
    if (has_png_signature(data)) return decode_png_data(data, name, target_side);
    if (has_webp_signature(data)) return decode_webp_data(data, name, target_side);
    auto failure = [&](const QString& why) {
        return ImageResult{{}, "cannot read the image " + name + ": " + why.toStdString()};
    };
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    if (!reader.canRead()) return failure(bytes.isEmpty() ? QStringLiteral("the file is empty") : reader.errorString());

    const QByteArray format = reader.format();
    const bool grey_alpha = format == "png" && is_grey_alpha_png(reader.device());
    const int index = format == "ico" || format == "cur" ? choose_largest_image(reader) : 0;
    if (const std::string refused = apply_image_limit(reader); !refused.empty()) {
        return failure(QString::fromStdString(refused));
    }
    const QImage image = reader.read();
    if (image.isNull()) return failure(reader.errorString());
    if (!reaches_its_end(bytes, format) || !decoder_wrote_every_pixel(bytes, format, index, image)) {
        return failure(QStringLiteral("the file ends before the image does"));
    }
    // What the header announced may differ from what the decoder gives: a
    // GIF's header tells its first frame, the image is its whole screen.
    DecodedImage decoded;
    decoded.size = image.size();
    // Qt widens these two to true colour; the file says what they are.
    decoded.mode = grey_alpha ? "LA" : format == "gif" ? "P" : pixel_mode_name(image);
    decoded.has_alpha = image.hasAlphaChannel();
    decoded.pixels = to_rgba(image);
    return {std::move(decoded), {}};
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
