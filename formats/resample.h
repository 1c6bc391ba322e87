#pragma once

#include "formats/rgba_image.h"

#include <span>
#include <vector>

namespace quorvel {

// Resizes to exactly `width` x `height` (aspect ratio not kept) with a
// separable Lanczos-3 filter. When shrinking, the filter widens with the
// reduction factor, so every source pixel counts and a photograph shrunk
// to an icon does not alias. Colours are filtered premultiplied by alpha, so
// transparent pixels lend no colour to their neighbours; values are rounded
// and clamped once, at the end.
RgbaImage resize_lanczos3(const RgbaImage& source, int width, int height);

// The same resizing for a run of images that share one size, such as the
// frames of an animation: the filter's weights depend only on the sizes, so
// they are worked out once instead of for every image.
class LanczosResampler {
public:
    LanczosResampler(int source_width, int source_height, int width, int height);

    // Meant for images of the source size given at construction; any other
    // size is resized too, with weights worked out for it alone.
    RgbaImage resize(const RgbaImage& source) const;

    // One source resized by each of `resamplers`, in one sweep over the
    // source: what every size needs of it is worked out once. Each result
    // is exactly what that resampler's resize() gives.
    static std::vector<RgbaImage> resize_each(const RgbaImage& source, std::span<const LanczosResampler> resamplers);

    // About how many multiply-adds one resize() takes: what spreading
    // several resizes over threads goes by.
    std::size_t cost() const;

    // The source pixels and weights that make one output pixel along one axis.
    struct Taps {
        int first = 0;
        std::vector<float> weights;
    };

private:
    // One resize in progress: the latest source rows filtered across, and
    // every output row's sums so far.
    struct Sweep {
        std::vector<float> across;
        std::vector<float> sums;
        std::size_t first_open = 0;  // the first output row a source row to come may weigh in
    };
    // Adds a source row filtered across into the output rows it weighs in.
    void add_down(int source_row, const float* across, Sweep& sweep) const;
    RgbaImage to_bytes(const float* sums) const;

    int source_width_;
    int source_height_;
    int width_;
    int height_;
    std::vector<Taps> columns_;
    std::vector<Taps> rows_;
};

}  // namespace quorvel
