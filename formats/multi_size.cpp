#include "formats/multi_size.h"

#include "formats/cursor_sizes.h"
#include "formats/parallel.h"

#include <algorithm>

namespace quorvel {

// The costliest size first, each to the share with the least work so far:
// the shares come out nearly even, and the slowest decides the time.
void MultiSizeResampler::share_out(int source_width, int source_height) {
    source_width_ = source_width;
    source_height_ = source_height;
    std::vector<LanczosResampler> all;
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < MULTI_CURSOR_SIZES.size(); ++i) {
        all.emplace_back(source_width, source_height, MULTI_CURSOR_SIZES[i], MULTI_CURSOR_SIZES[i]);
        order.push_back(i);
    }
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return all[a].cost() > all[b].cost(); });
    shares_.assign(std::min(parallel_threads(), all.size()), Share{});
    for (const std::size_t i : order) {
        Share& lightest = *std::min_element(shares_.begin(), shares_.end(),
                                            [](const Share& a, const Share& b) { return a.cost < b.cost; });
        lightest.sizes.push_back(i);
        lightest.cost += all[i].cost();
        lightest.resamplers.push_back(std::move(all[i]));
    }
}

std::vector<RgbaImage> MultiSizeResampler::resize(const RgbaImage& source) {
    if (shares_.empty() || source.width() != source_width_ || source.height() != source_height_) {
        share_out(source.width(), source.height());
    }
    std::vector<RgbaImage> images(MULTI_CURSOR_SIZES.size());
    for_each_in_parallel(shares_.size(), [&](std::size_t s) {
        const Share& share = shares_[s];
        std::vector<RgbaImage> made = LanczosResampler::resize_each(source, share.resamplers);
        for (std::size_t j = 0; j < share.sizes.size(); ++j) images[share.sizes[j]] = std::move(made[j]);
    });
    // A size the picture already has is taken as it is.
    for (std::size_t i = 0; i < MULTI_CURSOR_SIZES.size(); ++i) {
        const int side = MULTI_CURSOR_SIZES[i];
        if (source.width() == side && source.height() == side) images[i] = source;
    }
    return images;
}

}  // namespace quorvel
