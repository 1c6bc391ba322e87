#include "engine/formats/image_completeness.h"

#include "engine/formats/gif_outline.h"

namespace quorvel {

bool gif_first_image_is_complete(std::span<const std::uint8_t> data) {
    return gif_outline(data).first_frame_complete;
}

}  // namespace quorvel
