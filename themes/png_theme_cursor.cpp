#include "themes/png_theme_cursor.h"

#include "formats/cur_writer.h"
#include "formats/resample.h"
#include "platform/files.h"
#include "platform/platform.h"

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

std::optional<fs::path> save_temporary_cursor(std::string_view theme_key, const RgbaImage& image) {
    const RgbaImage fitted = fitted_for_cursor(image);
    const HotSpot hot_spot = theme_hot_spot(theme_key, fitted);
    const EncodedFile cursor =
        encode_cur(fitted, static_cast<std::uint16_t>(hot_spot.x), static_cast<std::uint16_t>(hot_spot.y));
    if (!cursor.ok()) return std::nullopt;

    const platform::TempFileResult temp = platform::create_temp_file(platform::os().temp_dir(), ".cur");
    if (temp.error) return std::nullopt;
    if (platform::write_file_atomically(temp.path, cursor.bytes)) {
        std::error_code ignored;
        fs::remove(temp.path, ignored);
        return std::nullopt;
    }
    return temp.path;
}

}  // namespace quorvel
