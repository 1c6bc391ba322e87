/*
 * Checks the count and size of the images, encodes each in the order given, and has the container
 * code join them into one file; the first refusal returns its reason with no bytes.
 */
#include "formats/ico_writer.h"

#include "formats/icon_container.h"

#include <limits>

namespace quorvel {

EncodedFile encode_ico(std::span<const RgbaImage> images) {
    if (images.empty()) return {{}, "an icon file needs at least one image"};
    // The directory states its image count in 16 bits, so 65535 is the most it can hold.
    if (images.size() > std::numeric_limits<std::uint16_t>::max()) return {{}, "too many images for one icon file"};
    std::vector<icon_container::Entry> entries;
    for (const RgbaImage& image : images) {
        if (auto error = icon_container::check_size(image); !error.empty()) return {{}, error};
        entries.push_back({image.width(), image.height(), 1, 32,  // one colour plane, 32 bits per pixel
                           icon_container::encode_data(image)});
    }
    return {icon_container::encode(icon_container::TYPE_ICON, entries), {}};
}

}  // namespace quorvel
