#include "fuzz/fuzz_checks.h"

#include "formats/image_limits.h"
#include "formats/jpeg_decoder.h"

namespace quorvel::fuzzing {

namespace {

// The size the cursor converters shrink to.
constexpr int CURSOR_SIDE = 32;

std::string fault_in(const JpegImage& image, bool reduced) {
    const RgbaImage& pixels = image.pixels;
    if (pixels.empty() || image.width <= 0 || image.height <= 0) return "an image without pixels";
    if (pixels.bytes().size() != static_cast<std::size_t>(pixels.width()) * static_cast<std::size_t>(pixels.height()) * 4) {
        return "pixels of another size than the image's";
    }
    if (!reduced && (pixels.width() != image.width || pixels.height() != image.height)) {
        return "pixels of another size than the file's";
    }
    if (pixels.width() > image.width || pixels.height() > image.height) return "pixels larger than the file's size";
    for (std::size_t at = 3; at < pixels.bytes().size(); at += 4) {
        if (pixels.bytes()[at] != 255) return "a JPEG pixel that is not opaque";
    }
    return {};
}

}  // namespace

Outcome check_jpeg_decode(std::span<const std::uint8_t> input) {
    const auto full = decode_jpeg(input);
    const auto reduced = decode_jpeg(input, CURSOR_SIDE);
    // Whether a stream is whole does not depend on the scale it is wanted at.
    if (full.ok() && !reduced.ok()) return {true, "read at full size and refused at reduced scale: " + reduced.failure().text};
    if (!reduced.ok()) return {false, ""};
    if (auto fault = fault_in(*reduced, true); !fault.empty()) return {true, fault + " at reduced scale"};
    if (!full.ok()) {
        // Only a stream beyond the pixel limit at full size is read at reduced scale alone.
        if (exceeds_image_limit(static_cast<std::uint64_t>(reduced->width),
                                static_cast<std::uint64_t>(reduced->height))) {
            return {true, ""};
        }
        return {true, "read at reduced scale and refused at full size: " + full.failure().text};
    }
    if (auto fault = fault_in(*full, false); !fault.empty()) return {true, fault};
    if (full->grey != reduced->grey) return {true, "grey at one scale and colour at the other"};
    return {true, ""};
}

}  // namespace quorvel::fuzzing
