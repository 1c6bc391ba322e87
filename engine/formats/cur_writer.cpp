#include "engine/formats/cur_writer.h"

#include "engine/formats/icon_container.h"

namespace quorvel {

EncodedFile encode_cur(const RgbaImage& image, std::uint16_t hot_x, std::uint16_t hot_y) {
    if (auto error = icon_container::check_size(image); !error.empty()) return {{}, error};
    std::vector<icon_container::Entry> entries;
    entries.push_back({image.width(), image.height(), hot_x, hot_y, icon_container::encode_dib(image)});
    return {icon_container::encode(icon_container::TYPE_CURSOR, entries), {}};
}

}  // namespace quorvel
