#include "formats/png.h"

#include "formats/box_reduction.h"
#include "formats/image_limits.h"
#include "formats/zlib_stream.h"

#include <spng.h>

#include <algorithm>
#include <array>
#include <memory>
#include <new>
#include <string>
#include <string_view>

namespace quorvel {

namespace {

constexpr std::array<std::uint8_t, 8> SIGNATURE{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

enum ColourType : std::uint8_t { GREY = 0, RGB = 2, PALETTE = 3, GREY_ALPHA = 4, RGB_ALPHA = 6 };

// The most any one chunk or all of the ancillary ones may take: an icon
// has no use for megabytes of text or profiles.
constexpr std::size_t MAX_CHUNK_BYTES = std::size_t{64} << 20;

struct ContextFree {
    void operator()(spng_ctx* ctx) const { spng_ctx_free(ctx); }
};
using Context = std::unique_ptr<spng_ctx, ContextFree>;

constexpr const char* CUT_SHORT = "the PNG image ends before its pixels do";

Failure library_failure(int code) {
    // libspng says SPNG_IO_EOF when the buffer ends inside a chunk.
    if (code == SPNG_EIDAT_TOO_SHORT || code == SPNG_EOF || code == SPNG_IO_EOF) {
        return fail(FailureKind::cut_short, CUT_SHORT);
    }
    return fail(FailureKind::damaged, std::string("the PNG image is damaged: ") + spng_strerror(code));
}

std::string larger_than_allowed(std::uint64_t width, std::uint64_t height) {
    return "a PNG image of " + std::to_string(width) + "x" + std::to_string(height) + " pixels is larger than allowed";
}

// As the file stores it.
PixelMode mode_of(const spng_ihdr& header) {
    if (header.bit_depth == 1 && (header.color_type == GREY || header.color_type == PALETTE)) return PixelMode::one_bit;
    switch (header.color_type) {
        case PALETTE: return PixelMode::palette;
        case GREY: return PixelMode::grey;
        case GREY_ALPHA: return PixelMode::grey_alpha;
        case RGB: return PixelMode::rgb;
        default: return PixelMode::rgba;
    }
}

// Where each of Adam7's seven passes starts in a row, and how far apart its pixels lie.
constexpr int ADAM7_X_START[7] = {0, 4, 0, 2, 0, 1, 0};
constexpr int ADAM7_X_STEP[7] = {8, 8, 4, 4, 2, 2, 1};

int samples_per_pixel(std::uint8_t colour_type) {
    switch (colour_type) {
        case RGB: return 3;
        case GREY_ALPHA: return 2;
        case RGB_ALPHA: return 4;
        default: return 1;  // grey, or a palette index
    }
}

// What decoding holds beside its result: libspng's scanline and the one
// before it, which it unfilters against, as stored; the row it hands out,
// and for an interlaced image another it gathers a pass's pixels in; the
// 8-bit row made of a 16-bit one; an interlaced image's block sums.
std::uint64_t decoding_bytes(const spng_ihdr& header, ReductionFactors factors) {
    const std::uint64_t width = header.width;
    const std::uint64_t scanline = 1 + (width * static_cast<std::uint64_t>(samples_per_pixel(header.color_type)) *
                                            header.bit_depth + 7) / 8;
    const std::uint64_t pixel_bytes = header.bit_depth == 16 ? 8 : 4;
    std::uint64_t bytes = 2 * scanline + width * pixel_bytes + (header.bit_depth == 16 ? width * 4 : 0);
    if (header.interlace_method != 0) {
        bytes += width * pixel_bytes +
                 PassReduction::working_bytes(static_cast<int>(header.width), static_cast<int>(header.height), factors);
    }
    return bytes;
}

// 16-bit samples are rounded to the nearest 8-bit value, as QImage does.
void round_to_eight_bits(const std::uint16_t* in, std::uint8_t* out, std::size_t samples) {
    for (std::size_t i = 0; i < samples; ++i) out[i] = static_cast<std::uint8_t>((in[i] * 255u + 32767u) / 65535u);
}

// Sets `ctx` up over `data` and reads the header: the image's size, mode and
// transparency, or why it is refused, before anything is decoded.
Outcome<PngDecoded> read_header(spng_ctx* ctx, std::span<const std::uint8_t> data, const PngLimits& limits,
                                spng_ihdr& header) {
    if (!has_png_signature(data)) return fail(FailureKind::unsupported, "not a PNG image");
    spng_set_png_buffer(ctx, data.data(), data.size());
    spng_set_chunk_limits(ctx, MAX_CHUNK_BYTES, MAX_CHUNK_BYTES);
    // A damaged ancillary chunk is dropped, as libpng drops it; damage to
    // the image itself is an error.
    spng_set_crc_action(ctx, SPNG_CRC_ERROR, SPNG_CRC_DISCARD);
    if (const int code = spng_get_ihdr(ctx, &header)) return library_failure(code);
    const std::int64_t width = header.width, height = header.height;
    PngDecoded decoded;
    decoded.width = static_cast<int>(width);
    decoded.height = static_cast<int>(height);
    if (width > limits.max_side || height > limits.max_side || width * height > limits.max_pixels) {
        const auto refusal = limits.refusal ? limits.refusal : larger_than_allowed;
        return fail(FailureKind::too_large, refusal(header.width, header.height));
    }
    decoded.mode = mode_of(header);
    // Looking for tRNS reads the chunks up to the pixels: a file cut there
    // fails here, and would leave the decoder in a state it cannot leave.
    spng_trns transparency{};
    const int trns = spng_get_trns(ctx, &transparency);
    if (trns != 0 && trns != SPNG_ECHUNKAVAIL) return library_failure(trns);
    decoded.transparency = header.color_type == GREY_ALPHA || header.color_type == RGB_ALPHA || trns == 0;
    return decoded;
}

std::uint32_t big_endian_u32(std::span<const std::uint8_t> data, std::size_t at) {
    return static_cast<std::uint32_t>(data[at]) << 24 | static_cast<std::uint32_t>(data[at + 1]) << 16 |
           static_cast<std::uint32_t>(data[at + 2]) << 8 | data[at + 3];
}

// Walks the chunks after the signature up to IEND: length, type, data and
// CRC each, as the decoder would meet them, without inflating anything.
Outcome<void> check_chunks(std::span<const std::uint8_t> data, std::uint8_t colour_type) {
    constexpr std::size_t CHUNK_FRAME = 12;  // length, type, CRC
    constexpr std::uint32_t MAX_CHUNK_LENGTH = 0x7FFFFFFF;
    bool pixels = false, palette = false;
    for (std::size_t at = SIGNATURE.size();;) {
        if (data.size() - at < CHUNK_FRAME) return fail(FailureKind::cut_short, CUT_SHORT);
        const std::uint32_t length = big_endian_u32(data, at);
        if (length > MAX_CHUNK_LENGTH) {
            return fail(FailureKind::damaged, "the PNG image is damaged: a chunk claims more than 2 GiB");
        }
        if (data.size() - at - CHUNK_FRAME < length) return fail(FailureKind::cut_short, CUT_SHORT);
        const auto typed = data.subspan(at + 4, 4 + std::size_t{length});
        const std::string_view type(reinterpret_cast<const char*>(typed.data()), 4);
        // A lower-case first letter marks an ancillary chunk, which the
        // decoder drops when damaged.
        const bool critical = (typed[0] & 0x20) == 0;
        if (critical && zlib::crc32(typed) != big_endian_u32(data, at + 8 + length)) {
            return fail(FailureKind::damaged,
                        "the PNG image is damaged: the CRC of its " + std::string(type) + " chunk does not match");
        }
        if (type == "IEND") break;
        pixels = pixels || type == "IDAT";
        palette = palette || type == "PLTE";
        at += CHUNK_FRAME + length;
    }
    if (!pixels) return fail(FailureKind::damaged, "the PNG image holds no pixel data");
    if (colour_type == PALETTE && !palette) return fail(FailureKind::damaged, "the PNG image has no palette for its colours");
    return {};
}

// One decoded row at a time, 16-bit samples rounded to 8 bits: libspng
// fills `out`, and row() is what the reductions take.
class RowBuffer {
public:
    explicit RowBuffer(const spng_ihdr& header)
        : deep_(header.bit_depth == 16), samples_(std::size_t{header.width} * 4), row_(samples_),
          deep_row_(deep_ ? samples_ : 0) {}
    int decode_next(spng_ctx* ctx) {
        void* out = deep_ ? static_cast<void*>(deep_row_.data()) : row_.data();
        const int code = spng_decode_row(ctx, out, samples_ * (deep_ ? 2 : 1));
        if (deep_) round_to_eight_bits(deep_row_.data(), row_.data(), samples_);
        return code;
    }
    const std::uint8_t* row() const { return row_.data(); }

private:
    bool deep_;
    std::size_t samples_;
    std::vector<std::uint8_t> row_;
    std::vector<std::uint16_t> deep_row_;
};

// Rows come one at a time, each reduced as it comes, so a large image is
// never held whole.
Outcome<RgbaImage> decode_rows(spng_ctx* ctx, const spng_ihdr& header, ReductionFactors factors) {
    const int width = static_cast<int>(header.width), height = static_cast<int>(header.height);
    RowBuffer buffer(header);
    BoxReduction reduce(width, height, factors);
    for (int y = 0; y < height; ++y) {
        const int code = buffer.decode_next(ctx);
        if (code != 0 && !(code == SPNG_EOI && y == height - 1)) return library_failure(code);
        reduce.add_row(buffer.row());
    }
    return reduce.take();
}

// An interlaced image's rows come in passes, each pass's pixels summed into
// their blocks as they come.
Outcome<RgbaImage> decode_passes(spng_ctx* ctx, const spng_ihdr& header, ReductionFactors factors) {
    RowBuffer buffer(header);
    PassReduction reduce(static_cast<int>(header.width), static_cast<int>(header.height), factors);
    for (int code = 0; code != SPNG_EOI;) {
        // Where the row about to come lies: its pass places its pixels
        // ADAM7_X_STEP apart in the row libspng fills.
        spng_row_info info{};
        if (const int state = spng_get_row_info(ctx, &info)) return library_failure(state);
        code = buffer.decode_next(ctx);
        if (code != 0 && code != SPNG_EOI) return library_failure(code);
        reduce.add_pixels(static_cast<int>(info.row_num), ADAM7_X_START[info.pass], ADAM7_X_STEP[info.pass], buffer.row());
    }
    return reduce.take();
}

}  // namespace

bool has_png_signature(std::span<const std::uint8_t> data) {
    return data.size() >= SIGNATURE.size() && std::equal(SIGNATURE.begin(), SIGNATURE.end(), data.begin());
}

Outcome<PngDecoded> decode_png(std::span<const std::uint8_t> data, const PngLimits& limits, int target_side) {
    const Context ctx(spng_ctx_new(0));
    if (!ctx) throw std::bad_alloc();
    spng_ihdr header{};
    Outcome<PngDecoded> read = read_header(ctx.get(), data, limits, header);
    if (!read) return read;
    const ReductionFactors factors = reduction_factors(header.width, header.height, target_side);
    if (const std::uint64_t held = decoding_bytes(header, factors); held > MAX_DECODING_BYTES) {
        return fail(FailureKind::too_large, too_costly_to_decode(held));
    }
    const int format = header.bit_depth == 16 ? SPNG_FMT_RGBA16 : SPNG_FMT_RGBA8;
    if (const int code = spng_decode_image(ctx.get(), nullptr, 0, format, SPNG_DECODE_TRNS | SPNG_DECODE_PROGRESSIVE)) {
        return library_failure(code);
    }
    Outcome<RgbaImage> pixels = header.interlace_method != 0 ? decode_passes(ctx.get(), header, factors)
                                                             : decode_rows(ctx.get(), header, factors);
    if (!pixels) return pixels.failure();
    read->image = std::move(*pixels);
    // The chunks after the pixels, up to the end: a file cut there is cut short.
    if (const int code = spng_decode_chunks(ctx.get())) return library_failure(code);
    return read;
}

Outcome<PngDecoded> check_png(std::span<const std::uint8_t> data, const PngLimits& limits) {
    const Context ctx(spng_ctx_new(0));
    if (!ctx) throw std::bad_alloc();
    spng_ihdr header{};
    Outcome<PngDecoded> checked = read_header(ctx.get(), data, limits, header);
    if (!checked) return checked;
    if (Outcome<void> chunks = check_chunks(data, header.color_type); !chunks) return chunks.failure();
    return checked;
}

}  // namespace quorvel
