#include "engine/image_to_cursor.h"

#include "engine/diagnostics.h"
#include "formats/cur_writer.h"
#include "formats/cursor_sizes.h"
#include "formats/multi_size.h"
#include "formats/resample.h"
#include "engine/image_io.h"
#include "engine/temporary_files.h"
#include "platform/files.h"

#include <exception>
#include <limits>
#include <stdexcept>
#include <string>

namespace quorvel {

namespace {

std::string side_text(int side) { return std::to_string(side) + "x" + std::to_string(side); }

std::string all_sizes_text() {
    std::string text;
    for (const int side : MULTI_CURSOR_SIZES) text += (text.empty() ? "" : ", ") + side_text(side);
    return text;
}

// The pixels are RGBA since decoding; this only tells what changed.
void report_mode_change(PixelMode mode) {
    if (mode != PixelMode::rgba) diagnostic("转换图片模式从 " + std::string(mode_name(mode)) + " 到 RGBA");
}

// A cursor file built in memory, and the line that tells its sizes and hot spot.
struct Built {
    EncodedFile file;
    std::string size_line;
};

// The decoded image as the 32x32 cursor's pixels, with the lines that say
// what changed.
Built single_size_cursor(const DecodedImage& image, RgbaImage pixels, std::int64_t hot_x, std::int64_t hot_y) {
    PixelMode mode = image.mode;
    if (image.size.width() != CURSOR_SIZE || image.size.height() != CURSOR_SIZE) {
        diagnostic("调整图片大小为 " + side_text(CURSOR_SIZE));
        pixels = resize_lanczos3(pixels, CURSOR_SIZE, CURSOR_SIZE);
        mode = resized_mode(image);
    }
    report_mode_change(mode);
    return {encode_cur(pixels, detail::hot_spot_field(hot_x, "x"), detail::hot_spot_field(hot_y, "y")),
            "尺寸: " + side_text(CURSOR_SIZE) + ", 热点: (" + std::to_string(hot_x) + ", " + std::to_string(hot_y) + ")"};
}

Built multi_size_cursor(const DecodedImage& image, std::int64_t hot_x, std::int64_t hot_y) {
    // Every size but at most one is resampled, so the mode is what resizing leaves.
    diagnostic("调整图片大小为 " + all_sizes_text());
    report_mode_change(resized_mode(image));
    const std::uint16_t x = detail::hot_spot_field(hot_x, "x");
    const std::uint16_t y = detail::hot_spot_field(hot_y, "y");
    return {encode_multi_size_cur(MultiSizeResampler().resize(image.pixels), x, y, CURSOR_SIZE),
            detail::multi_size_line(x, y)};
}

// Into `temporary`'s file when given, else a lasting file written whole.
void convert(const std::filesystem::path& image_path, const std::filesystem::path& cursor_path, std::int64_t hot_x,
             std::int64_t hot_y, CursorSizes sizes, const TemporaryFiles* temporary, ImageDecoders decoders) {
    const bool multi = sizes == CursorSizes::multi;
    // Decoded once; a large JPEG at a reduced scale, as far as the largest
    // size allows. Libjpeg's scaled transform averages whole blocks as it
    // reduces, a filter of its own, so the 256 image needs a source no
    // smaller than itself rather than the four times a 32 one is given:
    // Lanczos does the rest of the way.
    constexpr int MULTI_SIZE_DECODE_SIDE = MULTI_CURSOR_SIZES.back() / 4;
    ImageResult decoded = decode_image(image_path, multi ? MULTI_SIZE_DECODE_SIDE : CURSOR_SIZE, decoders);
    if (!decoded.ok()) throw std::runtime_error(decoded.error);
    DecodedImage& image = decoded.image;
    diagnostic("原始图片尺寸: (" + std::to_string(image.size.width()) + ", " + std::to_string(image.size.height()) +
               "), 模式: " + std::string(mode_name(image.mode)));

    const Built built = multi ? multi_size_cursor(image, hot_x, hot_y)
                              : single_size_cursor(image, std::move(image.pixels), hot_x, hot_y);
    if (!built.file.ok()) throw std::runtime_error(built.file.error);
    if (temporary) {
        temporary->fill(cursor_path, built.file.bytes);
    } else if (const auto error = platform::write_file_atomically(cursor_path, built.file.bytes)) {
        throw std::runtime_error("cannot write " + path_text(cursor_path) + ": " + error->message);
    }
    diagnostic("光标文件已保存: " + path_text(cursor_path));
    diagnostic(built.size_line);
}

std::optional<std::string> convert_reporting_failure(const std::filesystem::path& image_path,
                                                     const std::filesystem::path& cursor_path, std::int64_t hot_x,
                                                     std::int64_t hot_y, CursorSizes sizes,
                                                     const TemporaryFiles* temporary, ImageDecoders decoders) {
    try {
        convert(image_path, cursor_path, hot_x, hot_y, sizes, temporary, decoders);
        return std::nullopt;
    } catch (const std::exception& error) {
        const std::string reason = exception_text(error);
        diagnostic("图片转换失败: " + reason);
        report_error("image_to_cursor", error.what());
        return reason;
    }
}

}  // namespace

std::uint16_t detail::hot_spot_field(std::int64_t value, const char* axis) {
    if (value < 0 || value > std::numeric_limits<std::uint16_t>::max()) {
        throw std::out_of_range(std::string("hot spot ") + axis + " " + std::to_string(value) +
                                " does not fit the cursor file's range 0..65535");
    }
    return static_cast<std::uint16_t>(value);
}

std::string detail::multi_size_line(std::uint16_t hot_x, std::uint16_t hot_y) {
    std::string hot_spots;
    for (const int side : MULTI_CURSOR_SIZES) {
        hot_spots += (hot_spots.empty() ? "(" : ", (") + std::to_string(scale_hot_spot(hot_x, CURSOR_SIZE, side)) +
                     ", " + std::to_string(scale_hot_spot(hot_y, CURSOR_SIZE, side)) + ")";
    }
    return "尺寸: " + all_sizes_text() + ", 热点: " + hot_spots;
}

bool image_to_cursor(const std::filesystem::path& image_path, const std::filesystem::path& cursor_path,
                     std::int64_t hot_x, std::int64_t hot_y, CursorSizes sizes) {
    return !write_cursor_from_image(image_path, cursor_path, hot_x, hot_y, sizes);
}

std::optional<std::string> write_cursor_from_image(const std::filesystem::path& image_path,
                                                   const std::filesystem::path& cursor_path, std::int64_t hot_x,
                                                   std::int64_t hot_y, CursorSizes sizes, ImageDecoders decoders) {
    return convert_reporting_failure(image_path, cursor_path, hot_x, hot_y, sizes, nullptr, decoders);
}

bool detail::image_to_temporary_cursor(const std::filesystem::path& image_path, const TemporaryFiles& temporary,
                                       const std::filesystem::path& cursor_path, std::int64_t hot_x, std::int64_t hot_y) {
    return !convert_reporting_failure(image_path, cursor_path, hot_x, hot_y, CursorSizes::single, &temporary,
                                      engine_image_decoders());
}

}  // namespace quorvel
