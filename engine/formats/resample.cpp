#include "engine/formats/resample.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace quorvel {

namespace {

constexpr double LOBES = 3.0;

double sinc(double x) {
    if (x == 0.0) return 1.0;
    const double px = std::numbers::pi * x;
    return std::sin(px) / px;
}

double lanczos3(double x) { return std::abs(x) < LOBES ? sinc(x) * sinc(x / LOBES) : 0.0; }

// The source pixels and weights that make one output pixel along one axis.
struct Contribution {
    int first = 0;
    std::vector<float> weights;
};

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

}  // namespace

RgbaImage resize_lanczos3(const RgbaImage& source, int width, int height) {
    if (source.empty() || width <= 0 || height <= 0) return RgbaImage(width, height);
    const int source_width = source.width();
    const int source_height = source.height();
    const auto columns = contributions(source_width, width);
    const auto rows = contributions(source_height, height);
    const auto pixels = source.bytes();

    // Horizontal pass into premultiplied floats, one source row at a time.
    std::vector<float> premultiplied(static_cast<std::size_t>(source_width) * 4);
    std::vector<float> between(static_cast<std::size_t>(source_height) * static_cast<std::size_t>(width) * 4);
    for (int y = 0; y < source_height; ++y) {
        const std::uint8_t* in = pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(source_width) * 4;
        for (std::size_t x = 0; x < static_cast<std::size_t>(source_width); ++x) {
            const float alpha = in[x * 4 + 3] / 255.0f;
            premultiplied[x * 4] = in[x * 4] * alpha;
            premultiplied[x * 4 + 1] = in[x * 4 + 1] * alpha;
            premultiplied[x * 4 + 2] = in[x * 4 + 2] * alpha;
            premultiplied[x * 4 + 3] = in[x * 4 + 3];
        }
        float* out = between.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 4;
        for (const Contribution& c : columns) {
            float sum[4] = {0, 0, 0, 0};
            const float* p = premultiplied.data() + static_cast<std::size_t>(c.first) * 4;
            for (std::size_t k = 0; k < c.weights.size(); ++k) {
                for (int ch = 0; ch < 4; ++ch) sum[ch] += p[k * 4 + static_cast<std::size_t>(ch)] * c.weights[k];
            }
            std::copy(sum, sum + 4, out);
            out += 4;
        }
    }

    // Vertical pass, then back to straight alpha with one rounding.
    RgbaImage result(width, height);
    auto to_byte = [](float v) { return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L)); };
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    std::vector<float> sum(stride);
    for (int y = 0; y < height; ++y) {
        const Contribution& c = rows[static_cast<std::size_t>(y)];
        std::fill(sum.begin(), sum.end(), 0.0f);
        for (std::size_t k = 0; k < c.weights.size(); ++k) {
            const float* row = between.data() + (static_cast<std::size_t>(c.first) + k) * stride;
            const float w = c.weights[k];
            for (std::size_t i = 0; i < stride; ++i) sum[i] += row[i] * w;
        }
        for (int x = 0; x < width; ++x) {
            const float* p = sum.data() + static_cast<std::size_t>(x) * 4;
            const std::uint8_t alpha = to_byte(p[3]);
            if (alpha == 0) {
                result.set_pixel(x, y, {0, 0, 0, 0});
                continue;
            }
            const float unpremultiply = 255.0f / std::clamp(p[3], 1.0f, 255.0f);
            result.set_pixel(x, y, {to_byte(p[0] * unpremultiply), to_byte(p[1] * unpremultiply),
                                    to_byte(p[2] * unpremultiply), alpha});
        }
    }
    return result;
}

}  // namespace quorvel
