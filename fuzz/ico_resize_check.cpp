#include "fuzz/fuzz_checks.h"

#include "formats/cursor_reader.h"
#include "formats/resample.h"
#include "app/qt_images.h"
#include "engine/image_io.h"
#include "icon_tools/ico_saving.h"

#include <stdexcept>
#include <vector>

namespace quorvel::fuzzing {

Outcome check_ico_resize(std::span<const std::uint8_t> input) {
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(input.data()), static_cast<qsizetype>(input.size()));
    const ImageResult decoded = decode_image_data(bytes, "input.ico");
    if (!decoded.ok()) return {false, ""};

    // The user picks any size from 1 to 256 a side; the input's length picks
    // one here, so one icon meets many sizes as the fuzzer grows and cuts it.
    const int width = 1 + static_cast<int>(input.size() % 256);
    const int height = 1 + static_cast<int>(input.size() / 256 % 256);
    const RgbaImage resized = resize_lanczos3(decoded.image.pixels, width, height);
    if (resized.width() != width || resized.height() != height) return {true, "resized to another size"};

    std::vector<std::uint8_t> saved;
    try {
        icon_tools::save_single_size_ico(resized, "resized.ico",
                                         [&](const std::filesystem::path&, std::span<const std::uint8_t> file) {
                                             saved.assign(file.begin(), file.end());
                                             return std::optional<platform::Error>();
                                         });
    } catch (const std::runtime_error& error) {
        return {true, std::string("an icon of a size the format holds was not saved: ") + error.what()};
    }
    const auto read_back = read_cursor_file(saved);
    if (!read_back.ok()) return {true, "the saved icon does not read back: " + read_back.error};
    const auto& frames = read_back.file.frames;
    if (frames.size() != 1 || frames[0].image != resized) return {true, "the saved icon reads back as other pixels"};
    return {true, ""};
}

}  // namespace quorvel::fuzzing
