#pragma once

#include "formats/rgba_image.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace quorvel {

// A decoder asked for a picture of `target_side` pixels keeps at least this
// many times that on both sides, for the Lanczos filter that shrinks it the
// rest of the way.
inline constexpr std::int64_t MIN_OVERSAMPLING = 4;

// The largest whole factor that keeps both sides of a `width` x `height`
// image at least MIN_OVERSAMPLING x `target_side`; 1 when `target_side` is 0.
int reduction_factor(std::int64_t width, std::int64_t height, int target_side);

// Shrinks an image by a whole factor while its rows arrive one at a time,
// so a decoder that hands out rows never holds the image whole. Each output
// pixel is the mean of a factor x factor block (the last blocks of a row or
// column take what is left), weighted by alpha, so transparent pixels lend
// no colour. A factor of 1 keeps the image as it is. Rows come from the top
// row down, or from the bottom row up as some formats store them.
enum class RowOrder { top_first, bottom_first };

class BoxReduction {
public:
    BoxReduction(int width, int height, int factor, RowOrder order = RowOrder::top_first);

    // The next source row: width x 4 bytes of RGBA. Rows past the height are ignored.
    void add_row(const std::uint8_t* rgba);
    // The next `count` rows, every pixel of them transparent; as quick as
    // the bands they end, however wide they are.
    void add_clear_rows(int count);
    // The result, once every row has been added.
    RgbaImage take();
    int factor() const { return factor_; }

private:
    // The top-based index of the row to come.
    int next_row() const { return bottom_first_ ? height_ - 1 - rows_seen_ : rows_seen_; }
    int band_rows(int band) const { return std::min(factor_, height_ - band * factor_); }
    std::uint8_t* output_row(int row);
    void flush_band(int band);

    int width_;
    int height_;
    int factor_;
    bool bottom_first_;
    int rows_seen_ = 0;
    int rows_in_band_ = 0;
    int out_width_;
    int out_height_;
    std::vector<std::uint8_t> out_;
    std::vector<std::uint64_t> sums_;  // per output pixel of the band: R*A, G*A, B*A, A
};

}  // namespace quorvel
