/*
 * Shrinks images by averaging whole blocks of pixels while they are being decoded, with colours
 * weighted by alpha. The factor functions choose the block's sides from the image and the target
 * size. BoxReduction takes pixels strictly in row order, so it holds sums for one band of blocks
 * and writes the band out once its last row is in. PassReduction takes pixels in any order and
 * therefore holds the sums of all blocks until the end. With both factors 1, either class stores
 * the pixels directly. take() moves the result out and is the last call on an object.
 */
#include "formats/box_reduction.h"

#include <algorithm>
#include <utility>

namespace quorvel {

namespace {

// 65,536 products of two bytes (each at most 65,025) fit a 32-bit sum.
constexpr int MAX_PIXELS_IN_32_BITS = 65536;

// A side reduced on its own comes down to at least this many times the
// longer of the other side and the side kept for the filter.
constexpr std::int64_t STRETCH = 4;

// Rounds up, so a remainder gets a smaller block of its own: 10 pixels by 4 make 3 blocks, the
// last of 2 pixels.
int blocks(int size, int factor) { return size / factor + (size % factor != 0 ? 1 : 0); }

// One block's mean from its sums (R*A, G*A, B*A, A) over `pixels` pixels.
void put_mean(const std::uint64_t* sum, std::uint64_t pixels, std::uint8_t* out) {
    const std::uint64_t alpha = sum[3];
    out[3] = static_cast<std::uint8_t>((alpha + pixels / 2) / pixels);
    // Colours are divided by the alpha sum, not the pixel count, so clear pixels do not darken
    // them. An opaque red and a clear pixel give alpha (255 + 1) / 2 = 128 but red (65025 + 127) /
    // 255 = 255. A block that is wholly clear has no alpha to divide by and becomes 0.
    for (int c = 0; c < 3; ++c) out[c] = alpha == 0 ? 0 : static_cast<std::uint8_t>((sum[c] + alpha / 2) / alpha);
}

int both_ways_factor(std::int64_t width, std::int64_t height, int target_side) {
    if (target_side <= 0) return 1;
    // Rounding down keeps the shorter side at or above the oversampled target, if it was that long
    // to begin with. Where that target is 256, an image of 1000 x 600 gets 600 / 256 = 2.
    return static_cast<int>(std::max<std::int64_t>(1, std::min(width, height) / (MIN_OVERSAMPLING * target_side)));
}

void add_pixel(const std::uint8_t* p, std::uint64_t* sum) {
    sum[0] += std::uint32_t{p[0]} * p[3];
    sum[1] += std::uint32_t{p[1]} * p[3];
    sum[2] += std::uint32_t{p[2]} * p[3];
    sum[3] += p[3];
}

}  // namespace

ReductionFactors stretch_factors(std::int64_t width, std::int64_t height, int target_side) {
    if (target_side <= 0) return {};
    const std::int64_t kept = MIN_OVERSAMPLING * target_side;
    const auto alone = [&](std::int64_t side, std::int64_t other) {
        // With 256 kept, 8192 x 100 gives 8192 / (4 * 256) = 8 across and 1 down, which leaves
        // 1024 x 100.
        return static_cast<int>(std::max<std::int64_t>(1, side / (STRETCH * std::max(other, kept))));
    };
    return {alone(width, height), alone(height, width)};
}

ReductionFactors reduction_factors(std::int64_t width, std::int64_t height, int target_side) {
    const int both = both_ways_factor(width, height, target_side);
    // The second step works on the size the first leaves, rounded up as blocks() does. With 256
    // kept, 16384 x 512 is first halved to 8192 x 256, then narrowed by 8, so the factors are 16
    // and 2.
    const ReductionFactors more = stretch_factors((width + both - 1) / both, (height + both - 1) / both, target_side);
    return {both * more.x, both * more.y};
}

// Negative sides count as 0 and factors below 1 as 1, so the divisions by a factor below are
// defined. The sums cover a single row of blocks, four to a block.
BoxReduction::BoxReduction(int width, int height, ReductionFactors factors, RowOrder order)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      factors_{std::max(factors.x, 1), std::max(factors.y, 1)},
      bottom_first_(order == RowOrder::bottom_first),
      out_width_(blocks(width_, factors_.x)),
      out_height_(blocks(height_, factors_.y)),
      sums_(reducing() ? static_cast<std::size_t>(out_width_) * 4 : 0) {
    // Taken, not yet touched: the result grows as rows arrive, so a file
    // that announces a large image and stops short costs little memory.
    out_.reserve(static_cast<std::size_t>(out_width_) * static_cast<std::size_t>(out_height_) * 4);
}

// The result reaches down to `row` from the first one made; rows not yet
// given stay clear.
std::uint8_t* BoxReduction::output_row(int row) {
    const std::size_t row_bytes = static_cast<std::size_t>(out_width_) * 4;
    const std::size_t end = (static_cast<std::size_t>(row) + 1) * row_bytes;
    // Only ever grows: when rows come from the bottom up, the first call already makes room for
    // the whole image, and later calls for rows above must not cut it.
    if (out_.size() < end) out_.resize(end);
    return out_.data() + static_cast<std::size_t>(row) * row_bytes;
}

void BoxReduction::add_pixels(const std::uint8_t* rgba, int count) {
    // A call fills at most the rest of the current row; pixels beyond it are dropped, not carried
    // into the next row.
    count = std::min(count, width_ - column_);
    if (rows_seen_ >= height_ || count <= 0) return;
    if (!reducing()) {
        std::copy_n(rgba, static_cast<std::size_t>(count) * 4, output_row(next_row()) + static_cast<std::size_t>(column_) * 4);
    } else {
        // Block by block, without a division a pixel: each block's part of the
        // row is summed in 32 bits, in pieces short enough for that, before it
        // joins the band's 64-bit sums.
        const std::uint8_t* p = rgba;
        for (int x = column_, last = column_ + count; x < last;) {
            const int block = x / factors_.x;
            std::uint64_t* sum = sums_.data() + static_cast<std::size_t>(block) * 4;
            // Stops at the block's edge or the end of the run. With a factor of 4, 6 pixels from
            // column 3 are split into columns 3, 4 to 7, and 8.
            const int end = std::min(last, (block + 1) * factors_.x);
            while (x < end) {
                std::uint32_t r = 0, g = 0, b = 0, a = 0;
                for (const int piece_end = std::min(end, x + MAX_PIXELS_IN_32_BITS); x < piece_end; ++x, p += 4) {
                    r += std::uint32_t{p[0]} * p[3];
                    g += std::uint32_t{p[1]} * p[3];
                    b += std::uint32_t{p[2]} * p[3];
                    a += p[3];
                }
                sum[0] += r;
                sum[1] += g;
                sum[2] += b;
                sum[3] += a;
            }
        }
    }
    column_ += count;
    if (column_ == width_) end_rows(1);
}

void BoxReduction::add_run(Rgba colour, int count) {
    count = std::min(count, width_ - column_);
    if (rows_seen_ >= height_ || count <= 0) return;
    if (!reducing()) {
        std::uint8_t* out = output_row(next_row()) + static_cast<std::size_t>(column_) * 4;
        for (int i = 0; i < count; ++i, out += 4) {
            out[0] = colour.r;
            out[1] = colour.g;
            out[2] = colour.b;
            out[3] = colour.a;
        }
    } else if (colour.a != 0) {  // clear pixels add nothing to a block's sums
        for (int x = column_, last = column_ + count; x < last;) {
            const int block = x / factors_.x;
            const int end = std::min(last, (block + 1) * factors_.x);
            // A single colour needs one multiplication per block touched; the sums come out the
            // same as if add_pixels had been given each pixel.
            const auto pixels = static_cast<std::uint64_t>(end - x);
            std::uint64_t* sum = sums_.data() + static_cast<std::size_t>(block) * 4;
            sum[0] += std::uint64_t{colour.r} * colour.a * pixels;
            sum[1] += std::uint64_t{colour.g} * colour.a * pixels;
            sum[2] += std::uint64_t{colour.b} * colour.a * pixels;
            sum[3] += std::uint64_t{colour.a} * pixels;
            x = end;
        }
    }
    column_ += count;
    if (column_ == width_) end_rows(1);
}

void BoxReduction::add_rows(Rgba colour, int count) {
    if (count > 0 && column_ > 0) {
        // The row in progress counts as the first of `count`: at column 5 of 8 with a count of 3,
        // this fills 3 pixels and two whole rows follow. add_run ends the row itself.
        add_run(colour, width_ - column_);
        --count;
    }
    while (count > 0 && rows_seen_ < height_) {
        if (!reducing()) {
            // The whole colour is compared, not just its alpha, because unreduced pixels keep
            // their colour channels even when clear.
            if (colour != Rgba{}) {
                add_run(colour, width_);
                --count;
                continue;
            }
            // Rows never written stay clear: room is made, nothing written.
            const int taken = std::min(count, height_ - rows_seen_);
            // Room must reach the lowest row taken: from the bottom up that is the next row
            // itself, from the top down the last of them.
            output_row(bottom_first_ ? next_row() : next_row() + taken - 1);
            end_rows(taken);
            count -= taken;
            continue;
        }
        const int band = next_row() / factors_.y;
        // Never crosses a band's edge, as the sums hold one band. With bands of 4 rows, 3 of them
        // in, 6 more rows are taken as 1, 4 and 1.
        const int taken = std::min({count, band_rows(band) - rows_in_band_, height_ - rows_seen_});
        if (colour.a != 0) {
            for (int block = 0; block < out_width_; ++block) {
                const auto pixels =
                    static_cast<std::uint64_t>(std::min(factors_.x, width_ - block * factors_.x)) * static_cast<std::uint64_t>(taken);
                std::uint64_t* sum = sums_.data() + static_cast<std::size_t>(block) * 4;
                sum[0] += std::uint64_t{colour.r} * colour.a * pixels;
                sum[1] += std::uint64_t{colour.g} * colour.a * pixels;
                sum[2] += std::uint64_t{colour.b} * colour.a * pixels;
                sum[3] += std::uint64_t{colour.a} * pixels;
            }
        }
        // Must come after the sums are added, since it writes out and clears a band that these
        // rows complete.
        end_rows(taken);
        count -= taken;
    }
}

// `count` more rows are done, starting with the one in progress.
void BoxReduction::end_rows(int count) {
    column_ = 0;
    while (count > 0 && rows_seen_ < height_) {
        if (!reducing()) {
            const int taken = std::min(count, height_ - rows_seen_);
            rows_seen_ += taken;
            count -= taken;
            continue;
        }
        // The band is worked out before rows_seen_ moves on, while next_row() still names a row
        // inside it.
        const int band = next_row() / factors_.y;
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
        // The divisor is the block's true area, so a narrow block at the right edge is not dimmed:
        // at width 10 and factor 4, the last block has 2 columns.
        put_mean(sum,
                 static_cast<std::uint64_t>(std::min(factors_.x, width_ - b * factors_.x)) *
                     static_cast<std::uint64_t>(rows_in_band_),
                 out);
        std::fill_n(sum, 4, 0);
    }
    rows_in_band_ = 0;
}

// Does not flush a band still in progress, so only rows of completed bands show in a reduced
// result.
RgbaImage BoxReduction::take() {
    // Rows never added stay clear.
    out_.resize(static_cast<std::size_t>(out_width_) * static_cast<std::size_t>(out_height_) * 4);
    return RgbaImage::adopt(out_width_, out_height_, std::move(out_));
}

PassReduction::PassReduction(int width, int height, ReductionFactors factors)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      factors_{std::max(factors.x, 1), std::max(factors.y, 1)},
      out_width_(blocks(width_, factors_.x)),
      out_height_(blocks(height_, factors_.y)) {
    const std::size_t pixels = static_cast<std::size_t>(out_width_) * static_cast<std::size_t>(out_height_);
    // Just one of the two buffers is given a size, and the methods below tell the modes apart by
    // whether sums_ is empty.
    if (factors_.x == 1 && factors_.y == 1) {
        out_.resize(pixels * 4);
    } else {
        sums_.resize(pixels * 4);
    }
}

std::uint64_t PassReduction::working_bytes(int width, int height, ReductionFactors factors) {
    if (factors.x <= 1 && factors.y <= 1) return 0;
    const auto pixels = static_cast<std::uint64_t>(blocks(std::max(width, 0), std::max(factors.x, 1))) *
                        static_cast<std::uint64_t>(blocks(std::max(height, 0), std::max(factors.y, 1)));
    // Four 64-bit sums are 32 bytes a block: 1000 x 600 with factors of 2 needs 500 * 300 * 32 =
    // 4,800,000 bytes. The result's own pixels are not counted.
    return pixels * 4 * sizeof(std::uint64_t);
}

// `row` is indexed by image column, so it must be laid out at full width even if a pass fills only
// some of it: first 4 and step 8 read columns 4, 12, 20. When reducing, each pixel may be given
// only once, because a repeat is added to the sums again; unreduced, it just overwrites.
void PassReduction::add_pixels(int y, int first, int step, const std::uint8_t* row) {
    if (y < 0 || y >= height_ || first < 0 || step <= 0) return;
    if (!sums_.empty()) {
        std::uint64_t* band = sums_.data() + static_cast<std::size_t>(y / factors_.y) * static_cast<std::size_t>(out_width_) * 4;
        for (int x = first; x < width_; x += step) {
            add_pixel(row + static_cast<std::size_t>(x) * 4, band + static_cast<std::size_t>(x / factors_.x) * 4);
        }
        return;
    }
    std::uint8_t* out = out_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) * 4;
    for (int x = first; x < width_; x += step) {
        std::copy_n(row + static_cast<std::size_t>(x) * 4, 4, out + static_cast<std::size_t>(x) * 4);
    }
}

RgbaImage PassReduction::take() {
    if (!sums_.empty()) {
        out_.resize(static_cast<std::size_t>(out_width_) * static_cast<std::size_t>(out_height_) * 4);
        std::uint8_t* out = out_.data();
        const std::uint64_t* sum = sums_.data();
        for (int by = 0; by < out_height_; ++by) {
            const int rows = std::min(factors_.y, height_ - by * factors_.y);
            for (int bx = 0; bx < out_width_; ++bx, out += 4, sum += 4) {
                // Divides by the block's full area however many of its pixels arrived, so those
                // never given count as clear and lower the alpha.
                put_mean(sum, static_cast<std::uint64_t>(std::min(factors_.x, width_ - bx * factors_.x)) *
                                  static_cast<std::uint64_t>(rows),
                         out);
            }
        }
        sums_ = {};
    }
    return RgbaImage::adopt(out_width_, out_height_, std::move(out_));
}

}  // namespace quorvel
