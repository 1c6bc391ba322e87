#include "formats/webp_decoder.h"

#include "formats/box_reduction.h"
#include "formats/image_limits.h"

#include <webp/decode.h>
#include <webp/demux.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace quorvel {

namespace {

Failure status_failure(VP8StatusCode status) {
    switch (status) {
        case VP8_STATUS_NOT_ENOUGH_DATA: return fail(FailureKind::cut_short, "the file ends before the image does");
        case VP8_STATUS_UNSUPPORTED_FEATURE:
            return fail(FailureKind::unsupported, "the WebP image uses a feature libwebp does not support");
        case VP8_STATUS_OUT_OF_MEMORY: return fail(FailureKind::too_large, "not enough memory for the WebP image");
        default: return fail(FailureKind::damaged, "the WebP image is damaged");
    }
}

int scaled(int side, int factor) { return (side + factor - 1) / factor; }

// Decodes a bitstream (a whole file, or one frame of an animation) into a
// new buffer of `width` x `height` RGBA pixels, scaled by libwebp to that
// size when `scale` is set.
VP8StatusCode decode_rgba(const std::uint8_t* data, std::size_t size, int width, int height, bool scale,
                          std::vector<std::uint8_t>& bytes) {
    WebPDecoderConfig config;
    if (!WebPInitDecoderConfig(&config)) return VP8_STATUS_INVALID_PARAM;
    if (scale) {
        config.options.use_scaling = 1;
        config.options.scaled_width = width;
        config.options.scaled_height = height;
    }
    // Decoded straight into the buffer.
    bytes.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
    config.output.colorspace = MODE_RGBA;
    config.output.is_external_memory = 1;
    config.output.u.RGBA.rgba = bytes.data();
    config.output.u.RGBA.stride = width * 4;
    config.output.u.RGBA.size = bytes.size();
    const VP8StatusCode status = WebPDecode(data, size, &config);
    WebPFreeDecBuffer(&config.output);
    return status;
}

struct DemuxDelete {
    void operator()(WebPDemuxer* demux) const { WebPDemuxDelete(demux); }
};

struct FrameRelease {
    void operator()(WebPIterator* frame) const { WebPDemuxReleaseIterator(frame); }
};

// The first frame of an animation on its canvas, which starts transparent.
// The frame is decoded alone, scaled by `factors` as a still would be, and
// laid on a canvas of that scale: libwebp's animation decoder would hold
// two whole canvases, gigabytes for one pixel on a canvas of 2^28.
Outcome<WebpDecoded> first_frame(std::span<const std::uint8_t> data, int width, int height, ReductionFactors factors) {
    const WebPData whole{data.data(), data.size()};
    // Parses the whole file, refusing it when damaged or cut short.
    const std::unique_ptr<WebPDemuxer, DemuxDelete> demux(WebPDemux(&whole));
    if (!demux) return fail(FailureKind::damaged, "the WebP animation is damaged or cut short");
    WebPIterator frame{};
    if (!WebPDemuxGetFrame(demux.get(), 1, &frame)) return fail(FailureKind::damaged, "the WebP animation has no frame");
    const std::unique_ptr<WebPIterator, FrameRelease> release(&frame);
    const int frame_width = scaled(frame.width, factors.x), frame_height = scaled(frame.height, factors.y);
    std::vector<std::uint8_t> pixels;
    if (const VP8StatusCode status = decode_rgba(frame.fragment.bytes, frame.fragment.size, frame_width, frame_height,
                                                 factors != ReductionFactors{}, pixels);
        status != VP8_STATUS_OK) {
        return status_failure(status);
    }
    RgbaImage canvas(scaled(width, factors.x), scaled(height, factors.y));
    const int left = frame.x_offset / factors.x, top = frame.y_offset / factors.y;
    // The libwebp demuxer keeps every frame inside the canvas; rounding at
    // a reduced scale may still push the last column or row past it.
    const int columns = std::min(frame_width, canvas.width() - left), rows = std::min(frame_height, canvas.height() - top);
    for (int row = 0; row < rows; ++row) {
        std::copy_n(pixels.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(frame_width) * 4,
                    static_cast<std::size_t>(columns) * 4,
                    canvas.bytes().data() + (static_cast<std::size_t>(top + row) * static_cast<std::size_t>(canvas.width()) +
                                             static_cast<std::size_t>(left)) * 4);
    }
    WebpDecoded decoded;
    decoded.width = width;
    decoded.height = height;
    decoded.alpha = true;
    decoded.image = std::move(canvas);
    return decoded;
}

}  // namespace

bool has_webp_signature(std::span<const std::uint8_t> data) {
    return data.size() >= 12 && std::memcmp(data.data(), "RIFF", 4) == 0 && std::memcmp(data.data() + 8, "WEBP", 4) == 0;
}

Outcome<WebpDecoded> decode_webp(std::span<const std::uint8_t> data, int target_side) {
    WebPDecoderConfig config;
    if (!WebPInitDecoderConfig(&config)) return fail(FailureKind::unsupported, "libwebp does not match its headers");
    if (const VP8StatusCode status = WebPGetFeatures(data.data(), data.size(), &config.input); status != VP8_STATUS_OK) {
        return status_failure(status);
    }
    const int width = config.input.width, height = config.input.height;
    if (exceeds_image_limit(static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height))) {
        return fail(FailureKind::too_large,
                    image_too_large(static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height)));
    }
    const ReductionFactors factors = reduction_factors(width, height, target_side);
    if (config.input.has_animation) return first_frame(data, width, height, factors);

    const int out_width = scaled(width, factors.x), out_height = scaled(height, factors.y);
    std::vector<std::uint8_t> bytes;
    if (const VP8StatusCode status = decode_rgba(data.data(), data.size(), out_width, out_height, factors != ReductionFactors{}, bytes);
        status != VP8_STATUS_OK) {
        return status_failure(status);
    }
    WebpDecoded decoded;
    decoded.width = width;
    decoded.height = height;
    decoded.alpha = config.input.has_alpha != 0;
    decoded.image = RgbaImage::adopt(out_width, out_height, std::move(bytes));
    return decoded;
}

}  // namespace quorvel
