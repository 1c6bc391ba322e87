#include "engine/image_to_cursor.h"

#include "engine/diagnostics.h"
#include "engine/formats/cur_writer.h"
#include "engine/formats/resample.h"
#include "engine/image_io.h"
#include "engine/temporary_files.h"
#include "platform/files.h"

#include <exception>
#include <limits>
#include <stdexcept>
#include <string>

namespace quorvel {

namespace {

std::uint16_t hot_spot_field(std::int64_t value, const char* axis) {
    if (value < 0 || value > std::numeric_limits<std::uint16_t>::max()) {
        throw std::out_of_range(std::string("hot spot ") + axis + " " + std::to_string(value) +
                                " does not fit the cursor file's range 0..65535");
    }
    return static_cast<std::uint16_t>(value);
}

enum class Target { lasting, temporary };

void convert(const std::filesystem::path& image_path, const std::filesystem::path& cursor_path, std::int64_t hot_x,
             std::int64_t hot_y, Target target) {
    ImageResult decoded = decode_image(image_path, CURSOR_SIZE);
    if (!decoded.ok()) throw std::runtime_error(decoded.error);
    DecodedImage& image = decoded.image;
    diagnostic("原始图片尺寸: (" + std::to_string(image.size.width()) + ", " + std::to_string(image.size.height()) +
               "), 模式: " + image.mode);

    RgbaImage pixels = std::move(image.pixels);
    std::string mode = image.mode;
    if (image.size.width() != CURSOR_SIZE || image.size.height() != CURSOR_SIZE) {
        diagnostic("调整图片大小为 " + std::to_string(CURSOR_SIZE) + "x" + std::to_string(CURSOR_SIZE));
        pixels = resize_lanczos3(pixels, CURSOR_SIZE, CURSOR_SIZE);
        mode = resized_mode(image);
    }
    // The pixels are RGBA since decoding; this step only tells what changed.
    if (mode != "RGBA") diagnostic("转换图片模式从 " + mode + " 到 RGBA");

    const EncodedFile file = encode_cur(pixels, hot_spot_field(hot_x, "x"), hot_spot_field(hot_y, "y"));
    if (!file.ok()) throw std::runtime_error(file.error);
    if (target == Target::temporary) {
        write_temporary_file(cursor_path, file.bytes);
    } else if (const auto error = platform::write_file_atomically(cursor_path, file.bytes)) {
        throw std::runtime_error("cannot write " + path_text(cursor_path) + ": " + error->message);
    }
    diagnostic("光标文件已保存: " + path_text(cursor_path));
    diagnostic("尺寸: " + std::to_string(pixels.width()) + "x" + std::to_string(pixels.height()) + ", 热点: (" +
               std::to_string(hot_x) + ", " + std::to_string(hot_y) + ")");
}

bool convert_reporting_failure(const std::filesystem::path& image_path, const std::filesystem::path& cursor_path,
                               std::int64_t hot_x, std::int64_t hot_y, Target target) {
    try {
        convert(image_path, cursor_path, hot_x, hot_y, target);
        return true;
    } catch (const std::exception& error) {
        diagnostic(std::string("图片转换失败: ") + error.what());
        report_error("image_to_cursor", error.what());
        return false;
    }
}

}  // namespace

bool image_to_cursor(const std::filesystem::path& image_path, const std::filesystem::path& cursor_path,
                     std::int64_t hot_x, std::int64_t hot_y) {
    return convert_reporting_failure(image_path, cursor_path, hot_x, hot_y, Target::lasting);
}

bool detail::image_to_temporary_cursor(const std::filesystem::path& image_path, const std::filesystem::path& cursor_path,
                                       std::int64_t hot_x, std::int64_t hot_y) {
    return convert_reporting_failure(image_path, cursor_path, hot_x, hot_y, Target::temporary);
}

}  // namespace quorvel
