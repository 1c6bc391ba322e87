#pragma once

// Saving an image as an ICO file, shared by the two ICO buttons.

#include "formats/rgba_image.h"
#include "platform/error.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace quorvel::icon_tools {

// Writes a whole file; platform::write_file_atomically unless a test needs
// a writer that fails on purpose.
using FileWriter =
    std::function<std::optional<platform::Error>(const std::filesystem::path&, std::span<const std::uint8_t>)>;

// A pixel size as the lines show it: "(128, 128)".
std::string size_text(int width, int height);

// Encodes `image` as an ICO file holding only its own size and writes it to
// `ico_path`; throws std::runtime_error with the reason when it cannot.
void save_single_size_ico(const RgbaImage& image, const std::filesystem::path& ico_path, const FileWriter& write);

// None of the ways of saving worked: "所有保存方法都失败了", with each way's
// failure as its line reported it ("方法1保存失败: {reason}", ...).
struct AllSaveMethodsFailed : std::runtime_error {
    explicit AllSaveMethodsFailed(std::vector<std::string> failures)
        : std::runtime_error("所有保存方法都失败了"), reasons(std::move(failures)) {}
    std::vector<std::string> reasons;
};

// Saves `image` to `ico_path` trying three ways in turn, each announced and
// reported on the diagnostic stream: the image at its own size; through a
// temporary bitmap in the temporary folder, read back and saved at its own
// size (the bitmap stays behind if this way fails partway); the standard icon
// sizes up to the image's own. Throws AllSaveMethodsFailed when none works.
void save_ico_with_fallbacks(const RgbaImage& image, const std::filesystem::path& ico_path, const FileWriter& write);

}  // namespace quorvel::icon_tools
