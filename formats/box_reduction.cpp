#include "formats/box_reduction.h"

#include <algorithm>
#include <utility>

namespace quorvel {

namespace {

// 65,536 products of two bytes (each at most 65,025) fit a 32-bit sum.
constexpr int MAX_PIXELS_IN_32_BITS = 65536;

int blocks(int size, int factor) { return size / factor + (size % factor != 0 ? 1 : 0); }

}  // namespace

int reduction_factor(std::int64_t width, std::int64_t height, int target_side) {
    if (target_side <= 0) return 1;
    return static_cast<int>(std::max<std::int64_t>(1, std::min(width, height) / (MIN_OVERSAMPLING * target_side)));
}

BoxReduction::BoxReduction(int width, int height, int factor, RowOrder order)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      factor_(std::max(factor, 1)),
      bottom_first_(order == RowOrder::bottom_first),
      out_width_(blocks(width_, factor_)),
      out_height_(blocks(height_, factor_)),
      sums_(factor_ > 1 ? static_cast<std::size_t>(out_width_) * 4 : 0) {
    // Taken, not yet touched: the result grows as rows arrive, so a file
    // that announces a large image and stops short costs little memory.
    out_.reserve(static_cast<std::size_t>(out_width_) * static_cast<std::size_t>(out_height_) * 4);
}

// The result reaches down to `row` from the first one made; rows not yet
// given stay clear.
std::uint8_t* BoxReduction::output_row(int row) {
    const std::size_t row_bytes = static_cast<std::size_t>(out_width_) * 4;
    const std::size_t end = (static_cast<std::size_t>(row) + 1) * row_bytes;
    if (out_.size() < end) out_.resize(end);
    return out_.data() + static_cast<std::size_t>(row) * row_bytes;
}

void BoxReduction::add_row(const std::uint8_t* rgba) {
    if (rows_seen_ >= height_) return;
    const int y = next_row();
    ++rows_seen_;
    if (factor_ == 1) {
        std::copy_n(rgba, static_cast<std::size_t>(width_) * 4, output_row(y));
        return;
    }
    // Block by block, without a division a pixel: each block's part of the
    // row is summed in 32 bits, in pieces short enough for that, before it
    // joins the band's 64-bit sums.
    const std::uint8_t* p = rgba;
    for (int b = 0; b < out_width_; ++b) {
        std::uint64_t* sum = sums_.data() + static_cast<std::size_t>(b) * 4;
        const int end = std::min(width_, (b + 1) * factor_);
        for (int x = b * factor_; x < end;) {
            std::uint32_t r = 0, g = 0, bl = 0, a = 0;
            for (const int piece_end = std::min(end, x + MAX_PIXELS_IN_32_BITS); x < piece_end; ++x, p += 4) {
                r += std::uint32_t{p[0]} * p[3];
                g += std::uint32_t{p[1]} * p[3];
                bl += std::uint32_t{p[2]} * p[3];
                a += p[3];
            }
            sum[0] += r;
            sum[1] += g;
            sum[2] += bl;
            sum[3] += a;
        }
    }
    const int band = y / factor_;
    if (++rows_in_band_ == band_rows(band)) flush_band(band);
}

void BoxReduction::add_clear_rows(int count) {
    // Clear pixels add nothing to a block's sums.
    while (count > 0 && rows_seen_ < height_) {
        const int y = next_row();
        if (factor_ == 1) {
            const int taken = std::min(count, height_ - rows_seen_);
            output_row(bottom_first_ ? y : y + taken - 1);
            rows_seen_ += taken;
            count -= taken;
            continue;
        }
        const int band = y / factor_;
        const int taken = std::min({count, band_rows(band) - rows_in_band_, height_ - rows_seen_});
        rows_seen_ += taken;
        count -= taken;
        rows_in_band_ += taken;
        if (rows_in_band_ == band_rows(band)) flush_band(band);
    }
}

void BoxReduction::flush_band(int band) {
    std::uint8_t* out = output_row(band);
    for (int b = 0; b < out_width_; ++b, out += 4) {
        std::uint64_t* sum = sums_.data() + static_cast<std::size_t>(b) * 4;
        const auto pixels = static_cast<std::uint64_t>(std::min(factor_, width_ - b * factor_) * rows_in_band_);
        const std::uint64_t alpha = sum[3];
        out[3] = static_cast<std::uint8_t>((alpha + pixels / 2) / pixels);
        for (int c = 0; c < 3; ++c) {
            out[c] = alpha == 0 ? 0 : static_cast<std::uint8_t>((sum[c] + alpha / 2) / alpha);
        }
        std::fill_n(sum, 4, 0);
    }
    rows_in_band_ = 0;
}

RgbaImage BoxReduction::take() {
    // Rows never added stay clear.
    out_.resize(static_cast<std::size_t>(out_width_) * static_cast<std::size_t>(out_height_) * 4);
    return RgbaImage::adopt(out_width_, out_height_, std::move(out_));
}

}  // namespace quorvel
