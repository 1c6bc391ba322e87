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

WebpDecoded failure(std::string why, int width = 0, int height = 0) {
    WebpDecoded refused;
    refused.error = std::move(why);
    refused.width = width;
    refused.height = height;
    return refused;
}

std::string status_text(VP8StatusCode status) {
    switch (status) {
        case VP8_STATUS_NOT_ENOUGH_DATA: return "the file ends before the image does";
        case VP8_STATUS_UNSUPPORTED_FEATURE: return "the WebP image uses a feature libwebp does not support";
        case VP8_STATUS_OUT_OF_MEMORY: return "not enough memory for the WebP image";
        default: return "the WebP image is damaged";
    }
}

struct AnimDecoderDelete {
    void operator()(WebPAnimDecoder* decoder) const { WebPAnimDecoderDelete(decoder); }
};

WebpDecoded first_frame(std::span<const std::uint8_t> data, int width, int height) {
    const WebPData whole{data.data(), data.size()};
    WebPAnimDecoderOptions options;
    if (!WebPAnimDecoderOptionsInit(&options)) return failure("libwebp does not match its headers");
    options.color_mode = MODE_RGBA;
    options.use_threads = 0;
    const std::unique_ptr<WebPAnimDecoder, AnimDecoderDelete> decoder(WebPAnimDecoderNew(&whole, &options));
    if (!decoder) return failure("the WebP animation is damaged or cut short");
    WebPAnimInfo info;
    if (!WebPAnimDecoderGetInfo(decoder.get(), &info)) return failure("the WebP animation is damaged");
    std::uint8_t* canvas = nullptr;
    int timestamp = 0;
    if (!WebPAnimDecoderGetNext(decoder.get(), &canvas, &timestamp)) return failure("the file ends before the image does");
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    std::memcpy(bytes.data(), canvas, bytes.size());
    WebpDecoded decoded;
    decoded.width = width;
    decoded.height = height;
    decoded.alpha = true;
    decoded.image = RgbaImage::adopt(width, height, std::move(bytes));
    return decoded;
}

}  // namespace

bool has_webp_signature(std::span<const std::uint8_t> data) {
    return data.size() >= 12 && std::memcmp(data.data(), "RIFF", 4) == 0 && std::memcmp(data.data() + 8, "WEBP", 4) == 0;
}

WebpDecoded decode_webp(std::span<const std::uint8_t> data, int target_side) {
    WebPDecoderConfig config;
    if (!WebPInitDecoderConfig(&config)) return failure("libwebp does not match its headers");
    if (const VP8StatusCode status = WebPGetFeatures(data.data(), data.size(), &config.input); status != VP8_STATUS_OK) {
        return failure(status_text(status));
    }
    const int width = config.input.width, height = config.input.height;
    if (exceeds_image_limit(static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height))) {
        return failure(image_too_large(static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height)), width, height);
    }
    if (config.input.has_animation) return first_frame(data, width, height);

    const int factor = reduction_factor(width, height, target_side);
    const int out_width = (width + factor - 1) / factor, out_height = (height + factor - 1) / factor;
    if (factor > 1) {
        config.options.use_scaling = 1;
        config.options.scaled_width = out_width;
        config.options.scaled_height = out_height;
    }
    // Decoded straight into the image's own bytes.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(out_width) * static_cast<std::size_t>(out_height) * 4);
    config.output.colorspace = MODE_RGBA;
    config.output.is_external_memory = 1;
    config.output.u.RGBA.rgba = bytes.data();
    config.output.u.RGBA.stride = out_width * 4;
    config.output.u.RGBA.size = bytes.size();
    const VP8StatusCode status = WebPDecode(data.data(), data.size(), &config);
    WebPFreeDecBuffer(&config.output);
    if (status != VP8_STATUS_OK) return failure(status_text(status));
    WebpDecoded decoded;
    decoded.width = width;
    decoded.height = height;
    decoded.alpha = config.input.has_alpha != 0;
    decoded.image = RgbaImage::adopt(out_width, out_height, std::move(bytes));
    return decoded;
}

}  // namespace quorvel
