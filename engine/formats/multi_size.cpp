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
    std::vector<RgbaImage> images;
    images.reserve(MULTI_CURSOR_SIZES.size());
    for (std::size_t i = 0; i < MULTI_CURSOR_SIZES.size(); ++i) {
        const int side = MULTI_CURSOR_SIZES[i];
        images.push_back(source.width() == side && source.height() == side ? source : resamplers_[i].resize(source));
    }
    return images;
}

}  // namespace quorvel
