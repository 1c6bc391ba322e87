#pragma once

// Builds WebP files with libwebp's own encoder: stills, and animations put
// together chunk by chunk around its lossless frames.

#include "formats/rgba_image.h"

#include <webp/encode.h>

#include <cstdint>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace quorvel::testing {

inline std::vector<std::uint8_t> webp_still(const RgbaImage& image, bool lossless) {
    std::uint8_t* out = nullptr;
    const auto stride = image.width() * 4;
    const std::size_t size = lossless ? WebPEncodeLosslessRGBA(image.bytes().data(), image.width(), image.height(), stride, &out)
                                      : WebPEncodeRGBA(image.bytes().data(), image.width(), image.height(), stride, 90, &out);
    if (size == 0) throw std::runtime_error("libwebp could not encode the fixture");
    std::vector<std::uint8_t> file(out, out + size);
    WebPFree(out);
    return file;
}

inline void put_le(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

inline void put_webp_chunk(std::vector<std::uint8_t>& out, std::string_view id, const std::vector<std::uint8_t>& body) {
    out.insert(out.end(), id.begin(), id.end());
    put_le(out, static_cast<std::uint32_t>(body.size()), 4);
    out.insert(out.end(), body.begin(), body.end());
    if (body.size() % 2) out.push_back(0);
}

struct WebpFrame {
    RgbaImage image;
    int x = 0, y = 0;  // even, as the format stores them halved
    int duration_ms = 100;
};

// An animation on a canvas of `width` x `height`, each frame lossless and
// drawn over the transparent canvas without blending.
inline std::vector<std::uint8_t> webp_animation(std::uint32_t width, std::uint32_t height, const std::vector<WebpFrame>& frames) {
    std::vector<std::uint8_t> body{'W', 'E', 'B', 'P'};
    std::vector<std::uint8_t> vp8x{0x12, 0, 0, 0};  // animation and alpha
    put_le(vp8x, width - 1, 3);
    put_le(vp8x, height - 1, 3);
    put_webp_chunk(body, "VP8X", vp8x);
    std::vector<std::uint8_t> anim;
    put_le(anim, 0, 4);  // background: transparent
    put_le(anim, 0, 2);  // loop for ever
    put_webp_chunk(body, "ANIM", anim);
    for (const WebpFrame& frame : frames) {
        const auto still = webp_still(frame.image, true);
        std::vector<std::uint8_t> anmf;
        put_le(anmf, static_cast<std::uint32_t>(frame.x / 2), 3);
        put_le(anmf, static_cast<std::uint32_t>(frame.y / 2), 3);
        put_le(anmf, static_cast<std::uint32_t>(frame.image.width() - 1), 3);
        put_le(anmf, static_cast<std::uint32_t>(frame.image.height() - 1), 3);
        put_le(anmf, static_cast<std::uint32_t>(frame.duration_ms), 3);
        anmf.push_back(0x02);  // no blending, no disposal
        anmf.insert(anmf.end(), still.begin() + 12, still.end());  // its chunks, without the RIFF header
        put_webp_chunk(body, "ANMF", anmf);
    }
    std::vector<std::uint8_t> file{'R', 'I', 'F', 'F'};
    put_le(file, static_cast<std::uint32_t>(body.size()), 4);
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

}  // namespace quorvel::testing
