#include "icon_tools/ico_saving.h"

#include "engine/diagnostics.h"
#include "formats/ico_writer.h"
#include "formats/resample.h"
#include "app/qt_images.h"
#include "engine/image_io.h"
#include "platform/files.h"
#include "platform/platform.h"

#include <exception>
#include <stdexcept>
#include <vector>

namespace fs = std::filesystem;

namespace quorvel::icon_tools {

namespace {

// The sizes Windows shows icons at, from the smallest list entry up.
constexpr int STANDARD_ICON_SIDES[] = {16, 24, 32, 48, 64, 128, 256};

void write_or_throw(const FileWriter& write, const fs::path& path, const EncodedFile& file) {
    if (!file.ok()) throw std::runtime_error(file.error);
    if (const auto error = write(path, file.bytes)) {
        throw std::runtime_error("无法写入 " + path_text(path) + ": " + error->message);
    }
}

void save_through_bitmap(const RgbaImage& image, const fs::path& ico_path, const FileWriter& write) {
    const auto temp = platform::create_temp_file(platform::os().temp_dir(), ".bmp");
    if (!temp) throw std::runtime_error("无法创建临时文件: " + temp.error().message);
    const fs::path& temp_bmp = *temp;
    diagnostic("创建临时 BMP 文件: " + path_text(temp_bmp));
    write_or_throw(write, temp_bmp, encode_image(image, "BMP"));
    diagnostic("BMP 文件保存成功");

    const ImageResult reopened = decode_image(temp_bmp, 0, window_image_decoders());
    if (!reopened.ok()) throw std::runtime_error(reopened.error);
    diagnostic("打开 BMP 文件: " + std::string(mode_name(reopened.image.mode)) + ", " +
               size_text(reopened.image.size.width(), reopened.image.size.height()));
    save_single_size_ico(reopened.image.pixels, ico_path, write);
    diagnostic("BMP 转换 ICO 成功（方法2）");

    std::error_code error;
    fs::remove(temp_bmp, error);
    if (error) throw std::runtime_error("无法删除临时文件 " + path_text(temp_bmp) + ": " + error.message());
    diagnostic("清理临时文件成功");
}

void save_standard_sizes(const RgbaImage& image, const fs::path& ico_path, const FileWriter& write) {
    std::vector<RgbaImage> images;
    for (const int side : STANDARD_ICON_SIDES) {
        if (side > image.width() || side > image.height()) break;
        images.push_back(side == image.width() && side == image.height() ? image : resize_lanczos3(image, side, side));
    }
    write_or_throw(write, ico_path, encode_ico(images));
}

}  // namespace

std::string size_text(int width, int height) {
    return "(" + std::to_string(width) + ", " + std::to_string(height) + ")";
}

void save_single_size_ico(const RgbaImage& image, const fs::path& ico_path, const FileWriter& write) {
    write_or_throw(write, ico_path, encode_ico(std::span(&image, 1)));
}

void save_ico_with_fallbacks(const RgbaImage& image, const fs::path& ico_path, const FileWriter& write) {
    const std::string side = std::to_string(image.width()) + "x" + std::to_string(image.height());
    std::vector<std::string> failures;
    const auto failed = [&failures](int method, const std::exception& error) {
        failures.push_back("方法" + std::to_string(method) + "保存失败: " + exception_text(error));
        diagnostic(failures.back());
    };
    try {
        save_single_size_ico(image, ico_path, write);
        diagnostic(side + " 尺寸 ICO 保存成功（方法1）");
        return;
    } catch (const std::exception& error) {
        failed(1, error);
    }
    try {
        save_through_bitmap(image, ico_path, write);
        return;
    } catch (const std::exception& error) {
        failed(2, error);
    }
    try {
        save_standard_sizes(image, ico_path, write);
        diagnostic(side + " 尺寸 ICO 保存成功（方法3）");
        return;
    } catch (const std::exception& error) {
        failed(3, error);
    }
    throw AllSaveMethodsFailed(std::move(failures));
}

}  // namespace quorvel::icon_tools
