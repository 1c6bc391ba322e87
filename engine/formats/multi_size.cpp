#include "engine/formats/multi_size.h"

#include "engine/formats/cursor_sizes.h"

namespace quorvel {

std::vector<RgbaImage> MultiSizeResampler::resize(const RgbaImage& source) {
    if (resamplers_.empty() || source.width() != source_width_ || source.height() != source_height_) {
        source_width_ = source.width();
        source_height_ = source.height();
        resamplers_.clear();
        for (const int side : MULTI_CURSOR_SIZES) resamplers_.emplace_back(source_width_, source_height_, side, side);
    }
    // A size the picture already has is taken as it is; the others are made in one sweep.
    std::vector<RgbaImage> images = LanczosResampler::resize_each(source, resamplers_);
    for (std::size_t i = 0; i < MULTI_CURSOR_SIZES.size(); ++i) {
        const int side = MULTI_CURSOR_SIZES[i];
        if (source.width() == side && source.height() == side) images[i] = source;
    }
    return images;
}

}  // namespace quorvel
