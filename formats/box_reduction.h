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

// How much each side of an image is shrunk while it is read, by whole blocks.
struct ReductionFactors {
    int x = 1;
    int y = 1;
    friend bool operator==(const ReductionFactors&, const ReductionFactors&) = default;
};

// How far a side of an image already shrunk both ways alike, as far as
// that goes, is shrunk further on its own: one that is eight times the
// other side (or MIN_OVERSAMPLING x `target_side`, when the other is
// shorter) or more comes down to between four and eight times that. A thin
// strip then costs what its output does; a picture of any ordinary shape
// keeps 1 x 1. Nothing for a `target_side` of 0.
ReductionFactors stretch_factors(std::int64_t width, std::int64_t height, int target_side);

// The factors the decoders that reduce rows themselves share: the largest
// whole factor that keeps both sides of a `width` x `height` image at least
// MIN_OVERSAMPLING x `target_side`, for both, times the stretch_factors() of
// what that leaves; 1 x 1 when `target_side` is 0.
ReductionFactors reduction_factors(std::int64_t width, std::int64_t height, int target_side);

// Shrinks an image by whole factors while its rows arrive one at a time,
// so a decoder that hands out rows never holds the image whole. Each output
// pixel is the mean of a block of factors.x x factors.y pixels (the last
// blocks of a row or column take what is left), weighted by alpha, so
// transparent pixels lend no colour. Factors of 1 keep the image as it is.
// Rows come from the top row down, or from the bottom row up as some formats
// store them; a row may come in pieces, and is done once it has `width` pixels.
enum class RowOrder { top_first, bottom_first };

class BoxReduction {
public:
    BoxReduction(int width, int height, ReductionFactors factors, RowOrder order = RowOrder::top_first);

    // The next source row: width x 4 bytes of RGBA. Rows past the height are ignored.
    void add_row(const std::uint8_t* rgba) { add_pixels(rgba, width_); }
    // The next `count` pixels of the row in progress, RGBA; none past its end.
    void add_pixels(const std::uint8_t* rgba, int count);
    // The next `count` pixels of the row in progress, all `colour`; as quick
    // as the blocks they touch, however many pixels they are.
    void add_run(Rgba colour, int count);
    // The row in progress ended with `colour`, then `count` whole rows of it
    // minus one, or `count` whole rows when no row is in progress; as quick
    // as the bands they end, however wide they are.
    void add_rows(Rgba colour, int count);
    // The result, once every row has been added.
    RgbaImage take();

private:
    bool reducing() const { return factors_.x > 1 || factors_.y > 1; }
    // The top-based index of the row in progress.
    int next_row() const { return bottom_first_ ? height_ - 1 - rows_seen_ : rows_seen_; }
    int band_rows(int band) const { return std::min(factors_.y, height_ - band * factors_.y); }
    std::uint8_t* output_row(int row);
    void end_rows(int count);
    void flush_band(int band);

    int width_;
    int height_;
    ReductionFactors factors_;
    bool bottom_first_;
    int rows_seen_ = 0;
    int column_ = 0;  // pixels of the row in progress given so far
    int rows_in_band_ = 0;
    int out_width_;
    int out_height_;
    std::vector<std::uint8_t> out_;
    std::vector<std::uint64_t> sums_;  // per output pixel of the band: R*A, G*A, B*A, A
};

// The same averaging for pixels that come in passes over the whole image,
// rows in any order, as an interlaced PNG gives them: every block is summed
// until the end. Every pixel must come once; the result is exactly what a
// BoxReduction of the same pixels gives.
class PassReduction {
public:
    PassReduction(int width, int height, ReductionFactors factors);

    // What one of this size and these factors holds beside its result, in
    // bytes: the sums, eight times the result; nothing for factors of 1.
    static std::uint64_t working_bytes(int width, int height, ReductionFactors factors);

    // Pixels `first`, `first + step`, ... of row `y`, taken from a whole row
    // of width x 4 bytes of RGBA.
    void add_pixels(int y, int first, int step, const std::uint8_t* row);
    RgbaImage take();

private:
    int width_;
    int height_;
    ReductionFactors factors_;
    int out_width_;
    int out_height_;
    std::vector<std::uint8_t> out_;
    std::vector<std::uint64_t> sums_;  // per output pixel: R*A, G*A, B*A, A
};

}  // namespace quorvel
