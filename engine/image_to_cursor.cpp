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
#include <vector>

namespace quorvel {

namespace {

std::string side_text(int side) { return std::to_string(side) + "x" + std::to_string(side); }

std::string all_sizes_text() {
    std::string text;
    for (const int side : MULTI_CURSOR_SIZES) text += (text.empty() ? "" : ", ") + side_text(side);
    return text;
}

// The pixels are RGBA since decoding; this only tells what changed.
void report_mode_change(PixelMode mode, DiagnosticSink& lines) {
    if (mode != PixelMode::rgba) lines.line("转换图片模式从 " + std::string(mode_name(mode)) + " 到 RGBA");
}

// A cursor file built in memory, and the line that tells its sizes and hot spot.
struct Built {
    std::vector<std::uint8_t> bytes;
    std::string size_line;
};

Outcome<Built> built(EncodedFile file, std::string size_line) {
    if (!file.ok()) return fail(FailureKind::unsupported, file.error);
    return Built{std::move(file.bytes), std::move(size_line)};
}

// The decoded image as the 32x32 cursor's pixels, with the lines that say
// what changed.
Outcome<Built> single_size_cursor(const DecodedImage& image, RgbaImage pixels, std::int64_t hot_x, std::int64_t hot_y,
                                  DiagnosticSink& lines) {
    PixelMode mode = image.mode;
    if (image.size.width() != CURSOR_SIZE || image.size.height() != CURSOR_SIZE) {
        lines.line("调整图片大小为 " + side_text(CURSOR_SIZE));
        pixels = resize_lanczos3(pixels, CURSOR_SIZE, CURSOR_SIZE);
        mode = resized_mode(image);
    }
    report_mode_change(mode, lines);
    const auto x = detail::hot_spot_value(hot_x, "x");
    if (!x) return x.failure();
    const auto y = detail::hot_spot_value(hot_y, "y");
    if (!y) return y.failure();
    return built(encode_cur(pixels, *x, *y), "尺寸: " + side_text(CURSOR_SIZE) + ", 热点: (" + std::to_string(hot_x) +
                                                 ", " + std::to_string(hot_y) + ")");
}

Outcome<Built> multi_size_cursor(const DecodedImage& image, std::int64_t hot_x, std::int64_t hot_y,
                                 DiagnosticSink& lines) {
    // Every size but at most one is resampled, so the mode is what resizing leaves.
    lines.line("调整图片大小为 " + all_sizes_text());
    report_mode_change(resized_mode(image), lines);
    const auto x = detail::hot_spot_value(hot_x, "x");
    if (!x) return x.failure();
    const auto y = detail::hot_spot_value(hot_y, "y");
    if (!y) return y.failure();
    return built(encode_multi_size_cur(MultiSizeResampler().resize(image.pixels), *x, *y, CURSOR_SIZE),
                 detail::multi_size_line(*x, *y));
}

struct Conversion {
    const std::filesystem::path& image_path;
    const std::filesystem::path& cursor_path;
    std::int64_t hot_x;
    std::int64_t hot_y;
    CursorSizes sizes;
    const TemporaryFiles* temporary;  // into its file when given, else a lasting file written whole
    ImageDecoders decoders;
};

Outcome<void> convert(const Conversion& job, DiagnosticSink& lines) {
    const bool multi = job.sizes == CursorSizes::multi;
    // Decoded once; a large JPEG at a reduced scale, as far as the largest
    // size allows. Libjpeg's scaled transform averages whole blocks as it
    // reduces, a filter of its own, so the 256 image needs a source no
    // smaller than itself rather than the four times a 32 one is given:
    // Lanczos does the rest of the way.
    constexpr int MULTI_SIZE_DECODE_SIDE = MULTI_CURSOR_SIZES.back() / 4;
    ImageResult decoded = decode_image(job.image_path, multi ? MULTI_SIZE_DECODE_SIDE : CURSOR_SIZE, job.decoders);
    if (!decoded.ok()) return fail(decoded.kind, decoded.error);
    DecodedImage& image = decoded.image;
    lines.line("原始图片尺寸: (" + std::to_string(image.size.width()) + ", " + std::to_string(image.size.height()) +
               "), 模式: " + std::string(mode_name(image.mode)));

    const Outcome<Built> cursor = multi ? multi_size_cursor(image, job.hot_x, job.hot_y, lines)
                                        : single_size_cursor(image, std::move(image.pixels), job.hot_x, job.hot_y, lines);
    if (!cursor) return cursor.failure();
    if (job.temporary) {
        job.temporary->fill(job.cursor_path, cursor->bytes);
    } else if (const auto error = platform::write_file_atomically(job.cursor_path, cursor->bytes)) {
        return fail(error->kind, "cannot write " + path_text(job.cursor_path) + ": " + error->message, error->code);
    }
    lines.line("光标文件已保存: " + path_text(job.cursor_path));
    lines.line(cursor->size_line);
    return {};
}

// The conversion's failure told: its line, and the reason on the error
// stream, where an exception thrown from below (running out of memory, a
// temporary file refused) gives its own words.
Outcome<void> convert_reporting_failure(const Conversion& job, DiagnosticSink& lines) {
    std::string trace;
    const Outcome<void> done = [&]() -> Outcome<void> {
        try {
            return convert(job, lines);
        } catch (const std::exception& error) {
            trace = error.what();
            return fail(FailureKind::refused_by_system, exception_text(error));
        }
    }();
    if (done) return done;
    lines.line("图片转换失败: " + done.failure().text);
    report_error("image_to_cursor", trace.empty() ? done.failure().text : trace);
    return done;
}

}  // namespace

Outcome<std::uint16_t> detail::hot_spot_value(std::int64_t value, const char* axis) {
    if (value < 0 || value > std::numeric_limits<std::uint16_t>::max()) {
        return fail(FailureKind::unsupported, std::string("hot spot ") + axis + " " + std::to_string(value) +
                                                  " does not fit the cursor file's range 0..65535");
    }
    return static_cast<std::uint16_t>(value);
}

std::uint16_t detail::hot_spot_field(std::int64_t value, const char* axis) {
    const Outcome<std::uint16_t> field = hot_spot_value(value, axis);
    if (!field) throw std::out_of_range(field.failure().text);
    return *field;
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
    StandardOutputSink lines;
    return write_cursor_from_image(image_path, cursor_path, hot_x, hot_y, sizes, engine_image_decoders(), lines).ok();
}

Outcome<void> write_cursor_from_image(const std::filesystem::path& image_path, const std::filesystem::path& cursor_path,
                                      std::int64_t hot_x, std::int64_t hot_y, CursorSizes sizes, ImageDecoders decoders,
                                      DiagnosticSink& lines) {
    return convert_reporting_failure({image_path, cursor_path, hot_x, hot_y, sizes, nullptr, decoders}, lines);
}

bool detail::image_to_temporary_cursor(const std::filesystem::path& image_path, const TemporaryFiles& temporary,
                                       const std::filesystem::path& cursor_path, std::int64_t hot_x, std::int64_t hot_y) {
    StandardOutputSink lines;
    const Conversion job{image_path, cursor_path, hot_x, hot_y, CursorSizes::single, &temporary, engine_image_decoders()};
    return convert_reporting_failure(job, lines).ok();
}

}  // namespace quorvel
