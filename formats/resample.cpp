#include "formats/resample.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

namespace quorvel {

namespace {

constexpr double LOBES = 3.0;

double sinc(double x) {
    if (x == 0.0) return 1.0;
    const double px = std::numbers::pi * x;
    return std::sin(px) / px;
}

double lanczos3(double x) { return std::abs(x) < LOBES ? sinc(x) * sinc(x / LOBES) : 0.0; }

using Contribution = LanczosResampler::Taps;

std::vector<Contribution> contributions(int source_size, int target_size) {
    const double ratio = static_cast<double>(source_size) / target_size;
    const double scale = std::max(ratio, 1.0);
    const double support = LOBES * scale;
    std::vector<Contribution> all(static_cast<std::size_t>(target_size));
    for (int i = 0; i < target_size; ++i) {
        const double centre = (i + 0.5) * ratio;
        const int first = std::max(0, static_cast<int>(std::floor(centre - support)));
        const int last = std::min(source_size - 1, static_cast<int>(std::ceil(centre + support)));
        Contribution& c = all[static_cast<std::size_t>(i)];
        c.first = first;
        double total = 0.0;
        for (int j = first; j <= last; ++j) {
            const double w = lanczos3((j + 0.5 - centre) / scale);
            c.weights.push_back(static_cast<float>(w));
            total += w;
        }
        // Taps cut off at the edges are made up for by normalising.
        for (float& w : c.weights) w = static_cast<float>(w / total);
    }
    return all;
}

// Sums one output column for a band of ROWS_AT_ONCE premultiplied source
// rows, `row_floats` apart. The rows' sums do not depend on each other, so
// they are computed side by side: one sum alone waits for each addition to
// finish before the next, and was the slowest part of shrinking large
// animation frames. Each sum adds its terms in the same order on both paths,
// so which path runs never changes a result.
constexpr int ROWS_AT_ONCE = 4;

void weigh_band(const Contribution& c, const float* band, std::size_t row_floats, float (&sums)[ROWS_AT_ONCE][4]) {
    const float* p = band + static_cast<std::size_t>(c.first) * 4;
#if defined(__SSE2__) || defined(_M_X64)
    __m128 s0 = _mm_setzero_ps(), s1 = s0, s2 = s0, s3 = s0;
    for (std::size_t k = 0; k < c.weights.size(); ++k, p += 4) {
        const __m128 w = _mm_set1_ps(c.weights[k]);
        s0 = _mm_add_ps(s0, _mm_mul_ps(_mm_loadu_ps(p), w));
        s1 = _mm_add_ps(s1, _mm_mul_ps(_mm_loadu_ps(p + row_floats), w));
        s2 = _mm_add_ps(s2, _mm_mul_ps(_mm_loadu_ps(p + 2 * row_floats), w));
        s3 = _mm_add_ps(s3, _mm_mul_ps(_mm_loadu_ps(p + 3 * row_floats), w));
    }
    _mm_storeu_ps(sums[0], s0);
    _mm_storeu_ps(sums[1], s1);
    _mm_storeu_ps(sums[2], s2);
    _mm_storeu_ps(sums[3], s3);
#else
    for (auto& row : sums) std::fill_n(row, 4, 0.0f);
    for (std::size_t k = 0; k < c.weights.size(); ++k, p += 4) {
        for (int r = 0; r < ROWS_AT_ONCE; ++r) {
            const float* q = p + static_cast<std::size_t>(r) * row_floats;
            for (int ch = 0; ch < 4; ++ch) sums[r][ch] += q[ch] * c.weights[k];
        }
    }
#endif
}

// sum += row * weight over `count` floats. Each output value gets its
// source rows' terms in their order, starting from zero, one product and one
// addition each, on both paths, so which path runs never changes a result.
void add_weighted(const float* row, float weight, float* sum, std::size_t count) {
    std::size_t i = 0;
#if defined(__SSE2__) || defined(_M_X64)
    const __m128 w = _mm_set1_ps(weight);
    for (; i + 4 <= count; i += 4) {
        _mm_storeu_ps(sum + i, _mm_add_ps(_mm_loadu_ps(sum + i), _mm_mul_ps(_mm_loadu_ps(row + i), w)));
    }
#endif
    for (; i < count; ++i) sum[i] += row[i] * weight;
}

}  // namespace

RgbaImage resize_lanczos3(const RgbaImage& source, int width, int height) {
    return LanczosResampler(source.width(), source.height(), width, height).resize(source);
}

LanczosResampler::LanczosResampler(int source_width, int source_height, int width, int height)
    : source_width_(source_width), source_height_(source_height), width_(width), height_(height) {
    if (source_width <= 0 || source_height <= 0 || width <= 0 || height <= 0) return;
    columns_ = contributions(source_width, width);
    rows_ = contributions(source_height, height);
}

std::size_t LanczosResampler::cost() const {
    const auto taps = [](const std::vector<Taps>& all) {
        std::size_t sum = 0;
        for (const Taps& t : all) sum += t.weights.size();
        return sum;
    };
    return static_cast<std::size_t>(source_height_) * taps(columns_) + static_cast<std::size_t>(width_) * taps(rows_);
}

RgbaImage LanczosResampler::resize(const RgbaImage& source) const {
    return resize_each(source, std::span(this, 1)).front();
}

std::vector<RgbaImage> LanczosResampler::resize_each(const RgbaImage& source,
                                                     std::span<const LanczosResampler> resamplers) {
    std::vector<RgbaImage> results(resamplers.size());
    // Those whose weights fit this source share one sweep over it; any
    // other is resized on its own, with weights worked out for it alone.
    std::vector<std::size_t> sharing;
    for (std::size_t i = 0; i < resamplers.size(); ++i) {
        const LanczosResampler& r = resamplers[i];
        if (source.empty() || r.width_ <= 0 || r.height_ <= 0) {
            results[i] = RgbaImage(r.width_, r.height_);
        } else if (source.width() != r.source_width_ || source.height() != r.source_height_) {
            results[i] = LanczosResampler(source.width(), source.height(), r.width_, r.height_).resize(source);
        } else {
            sharing.push_back(i);
        }
    }
    if (sharing.empty()) return results;

    const int source_width = source.width();
    const int source_height = source.height();
    const auto pixels = source.bytes();

    // Horizontal passes into premultiplied floats, ROWS_AT_ONCE source rows
    // at a time (rows past the bottom stay zero and are not used). Each band
    // is premultiplied once, for every size made from it, and each of its
    // rows, once filtered across, is added at once into every output row it
    // weighs in: what is held is the size of the outputs, not of the
    // source's height times their width.
    const std::size_t row_floats = static_cast<std::size_t>(source_width) * 4;
    std::vector<float> premultiplied(row_floats * ROWS_AT_ONCE);
    std::vector<Sweep> sweeps(sharing.size());
    for (std::size_t s = 0; s < sharing.size(); ++s) {
        const LanczosResampler& r = resamplers[sharing[s]];
        const std::size_t stride = static_cast<std::size_t>(r.width_) * 4;
        sweeps[s].across.resize(stride * ROWS_AT_ONCE);
        sweeps[s].sums.assign(stride * static_cast<std::size_t>(r.height_), 0.0f);
    }
    for (int top = 0; top < source_height; top += ROWS_AT_ONCE) {
        const int rows_here = std::min(ROWS_AT_ONCE, source_height - top);
        if (rows_here < ROWS_AT_ONCE) std::fill(premultiplied.begin(), premultiplied.end(), 0.0f);
        for (int r = 0; r < rows_here; ++r) {
            const std::uint8_t* in = pixels.data() + static_cast<std::size_t>(top + r) * row_floats;
            float* out = premultiplied.data() + static_cast<std::size_t>(r) * row_floats;
            for (std::size_t x = 0; x < static_cast<std::size_t>(source_width); ++x) {
                const float alpha = in[x * 4 + 3] / 255.0f;
                out[x * 4] = in[x * 4] * alpha;
                out[x * 4 + 1] = in[x * 4 + 1] * alpha;
                out[x * 4 + 2] = in[x * 4 + 2] * alpha;
                out[x * 4 + 3] = in[x * 4 + 3];
            }
        }
        for (std::size_t s = 0; s < sharing.size(); ++s) {
            const LanczosResampler& r = resamplers[sharing[s]];
            Sweep& sweep = sweeps[s];
            const std::size_t stride = static_cast<std::size_t>(r.width_) * 4;
            for (std::size_t i = 0; i < r.columns_.size(); ++i) {
                float sums[ROWS_AT_ONCE][4];
                weigh_band(r.columns_[i], premultiplied.data(), row_floats, sums);
                for (int row = 0; row < rows_here; ++row) {
                    std::copy_n(sums[row], 4, sweep.across.data() + static_cast<std::size_t>(row) * stride + i * 4);
                }
            }
            for (int row = 0; row < rows_here; ++row) {
                r.add_down(top + row, sweep.across.data() + static_cast<std::size_t>(row) * stride, sweep);
            }
        }
    }
    for (std::size_t s = 0; s < sharing.size(); ++s) {
        results[sharing[s]] = resamplers[sharing[s]].to_bytes(sweeps[s].sums.data());
    }
    return results;
}

void LanczosResampler::add_down(int source_row, const float* across, Sweep& sweep) const {
    const std::size_t stride = static_cast<std::size_t>(width_) * 4;
    const auto ends_before = [&](const Contribution& c) {
        return c.first + static_cast<int>(c.weights.size()) <= source_row;
    };
    // The rows' windows move down as the rows do: those ended are passed for good.
    while (sweep.first_open < rows_.size() && ends_before(rows_[sweep.first_open])) ++sweep.first_open;
    for (std::size_t y = sweep.first_open; y < rows_.size() && rows_[y].first <= source_row; ++y) {
        const Contribution& c = rows_[y];
        add_weighted(across, c.weights[static_cast<std::size_t>(source_row - c.first)], sweep.sums.data() + y * stride, stride);
    }
}

RgbaImage LanczosResampler::to_bytes(const float* sums) const {
    const int width = width_;
    const int height = height_;
    // Back to straight alpha with one rounding, halves away from zero as
    // lround rounds, without its call: the whole part and the fraction of a
    // value in 0..255 are both exact in float.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    auto to_byte = [](float v) {
        const float clamped = std::clamp(v, 0.0f, 255.0f);
        const int whole = static_cast<int>(clamped);
        return static_cast<std::uint8_t>(whole + (clamped - static_cast<float>(whole) >= 0.5f ? 1 : 0));
    };
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    for (int y = 0; y < height; ++y) {
        const float* row = sums + static_cast<std::size_t>(y) * stride;
        std::uint8_t* out = bytes.data() + static_cast<std::size_t>(y) * stride;
        for (std::size_t i = 0; i < stride; i += 4) {
            const float* p = row + i;
            const std::uint8_t alpha = to_byte(p[3]);
            if (alpha == 0) continue;  // stays transparent black
            const float unpremultiply = 255.0f / std::clamp(p[3], 1.0f, 255.0f);
            out[i] = to_byte(p[0] * unpremultiply);
            out[i + 1] = to_byte(p[1] * unpremultiply);
            out[i + 2] = to_byte(p[2] * unpremultiply);
            out[i + 3] = alpha;
        }
    }
    return RgbaImage::adopt(width, height, std::move(bytes));
}

}  // namespace quorvel
