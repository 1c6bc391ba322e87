#include "fuzz/fuzz_checks.h"

#include "formats/image_limits.h"
#include "app/qt_images.h"
#include "engine/image_io.h"

#include <array>
#include <string_view>

namespace quorvel::fuzzing {

namespace {

// The size the cursor converters shrink to; a JPEG of 256 pixels or more a
// side is then decoded at reduced scale.
constexpr int CURSOR_SIDE = 32;

std::string fault_in(const DecodedImage& image, int target_side) {
    const ImageSize stored = image.size;
    const RgbaImage& pixels = image.pixels;
    if (pixels.empty() || stored.width() <= 0 || stored.height() <= 0) return "an image without pixels";
    if (target_side == 0 && (pixels.width() != stored.width() || pixels.height() != stored.height())) {
        return "pixels of another size than the file's";
    }
    if (pixels.width() > stored.width() || pixels.height() > stored.height()) {
        return "pixels larger than the file's size";
    }
    return {};
}

}  // namespace

Outcome check_image_decode(std::span<const std::uint8_t> input) {
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(input.data()), static_cast<qsizetype>(input.size()));
    const ImageResult full = decode_image_data(bytes, "input");
    const ImageResult reduced = decode_image_data(bytes, "input", CURSOR_SIDE);
    // Whether a file is whole does not depend on the size it is wanted at.
    if (full.ok() && !reduced.ok()) return {true, "read at full size and refused at reduced scale: " + reduced.error};
    if (!reduced.ok()) return {false, ""};
    if (auto fault = fault_in(reduced.image, CURSOR_SIDE); !fault.empty()) return {true, fault + " at reduced scale"};
    if (!full.ok()) {
        // Only an image beyond the engine's pixel limit at full size is
        // read at reduced scale alone.
        if (exceeds_image_limit(static_cast<std::uint64_t>(reduced.image.size.width()),
                                static_cast<std::uint64_t>(reduced.image.size.height()))) {
            return {true, ""};
        }
        return {true, "read at reduced scale and refused at full size: " + full.error};
    }
    if (auto fault = fault_in(full.image, 0); !fault.empty()) return {true, fault};
    return {true, ""};
}

}  // namespace quorvel::fuzzing
