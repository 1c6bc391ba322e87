#include "engine/formats/ico_writer.h"

#include "engine/formats/icon_container.h"
#include "engine/formats/png.h"

#include <limits>

namespace quorvel {

EncodedFile encode_ico(std::span<const RgbaImage> images) {
    if (images.empty()) return {{}, "an icon file needs at least one image"};
    if (images.size() > std::numeric_limits<std::uint16_t>::max()) return {{}, "too many images for one icon file"};
    std::vector<icon_container::Entry> entries;
    for (const RgbaImage& image : images) {
        if (auto error = icon_container::check_size(image); !error.empty()) return {{}, error};
        const bool full_size = image.width() == icon_container::MAX_SIDE || image.height() == icon_container::MAX_SIDE;
        entries.push_back({image.width(), image.height(), 1, 32,  // one colour plane, 32 bits per pixel
                           full_size ? encode_png(image) : icon_container::encode_dib(image)});
    }
    return {icon_container::encode(icon_container::TYPE_ICON, entries), {}};
}

}  // namespace quorvel
