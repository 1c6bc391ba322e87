#include "engine/png_theme_cursor.h"

#include "engine/diagnostics.h"
#include "formats/cur_writer.h"
#include "formats/resample.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "platform/utf8.h"

#include <algorithm>

namespace fs = std::filesystem;

namespace quorvel {

namespace {

// The largest side the CUR format holds.
constexpr int max_side = 256;
// Anti-aliased fringes are not where a user aims.
constexpr std::uint8_t opaque_alpha = 128;

RgbaImage fitted_for_cursor(const RgbaImage& image) {
    if (image.width() <= max_side && image.height() <= max_side) return image;
    const double scale = std::min(static_cast<double>(max_side) / image.width(),
                                  static_cast<double>(max_side) / image.height());
    return resize_lanczos3(image, std::max(1, static_cast<int>(image.width() * scale)),
                           std::max(1, static_cast<int>(image.height() * scale)));
}

platform::Result<fs::path> theme_cursor_folder(const std::string& theme_name) {
    const fs::path data = platform::os().user_data_dir();
    if (data.empty()) return platform::Error{0, "系统没有提供保存用户数据的文件夹"};
    // A theme is named after its folder, one plain name; anything else
    // would lead the cursors out of the data folder.
    const fs::path name = platform::path_from_utf8(theme_name);
    if (theme_name.empty() || name.has_parent_path() || name.has_root_path() || name == "." || name == "..") {
        return platform::Error{0, "主题名称不能用作文件夹名: " + theme_name};
    }
    return data / "theme-cursors" / name;
}

}  // namespace

HotSpot theme_hot_spot(std::string_view theme_key, const RgbaImage& image) {
    const bool points_with_tip = theme_key == "normal" || theme_key == "hand" || theme_key == "appstarting";
    if (points_with_tip) {
        for (int y = 0; y < image.height(); ++y) {
            int x = 0;
            while (x < image.width() && image.pixel(x, y).a < opaque_alpha) ++x;
            if (x == image.width()) continue;
            int end = x;
            while (end < image.width() && image.pixel(end, y).a >= opaque_alpha) ++end;
            return {(x + end - 1) / 2, y};
        }
    }
    return {image.width() / 2, image.height() / 2};
}

EncodedFile encode_theme_cursor(std::string_view theme_key, const RgbaImage& image) {
    const RgbaImage fitted = fitted_for_cursor(image);
    const HotSpot hot_spot = theme_hot_spot(theme_key, fitted);
    return encode_cur(fitted, static_cast<std::uint16_t>(hot_spot.x), static_cast<std::uint16_t>(hot_spot.y));
}

platform::Result<fs::path> save_theme_cursor(const std::string& theme_name, std::string_view theme_key,
                                             std::span<const std::uint8_t> cursor) {
    auto folder = theme_cursor_folder(theme_name);
    if (!folder) return folder.error();
    // The reason names the place, which the user may have to put right.
    const auto at = [](const fs::path& place, platform::Error error) {
        error.message = path_text(place) + ": " + error.message;
        return error;
    };
    std::error_code error;
    fs::create_directories(*folder, error);
    if (error) return at(*folder, platform::error_from(error));
    const fs::path file = *folder / platform::path_from_utf8(std::string(theme_key) + ".cur");
    if (auto failed = platform::write_file_atomically(file, cursor)) return at(file, *failed);
    return file;
}

}  // namespace quorvel
