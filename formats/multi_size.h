#pragma once

#include "formats/resample.h"
#include "formats/rgba_image.h"

#include <cstddef>
#include <vector>

namespace quorvel {

// Resamples pictures to every size of MULTI_CURSOR_SIZES, each size straight
// from the picture given: one size made from another would be filtered twice
// and come out softer. A picture already at a size is taken as it is. The
// filter's weights are kept for the next picture of the same size, as the
// frames of an animation are. The sizes are shared out among the
// processor's cores, each share made in one sweep over the picture.
class MultiSizeResampler {
public:
    // One square image per size, in the order of MULTI_CURSOR_SIZES.
    std::vector<RgbaImage> resize(const RgbaImage& source);

private:
    // The sizes one thread makes (indexes into MULTI_CURSOR_SIZES), with their resamplers.
    struct Share {
        std::vector<std::size_t> sizes;
        std::vector<LanczosResampler> resamplers;
        std::size_t cost = 0;
    };
    void share_out(int source_width, int source_height);

    int source_width_ = 0;
    int source_height_ = 0;
    std::vector<Share> shares_;
};

}  // namespace quorvel
