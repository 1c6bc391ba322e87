#include "formats/jpeg_decoder.h"

#include "formats/box_reduction.h"
#include "formats/image_limits.h"

#include <algorithm>
#include <climits>
#include <csetjmp>
#include <optional>
#include <cstdio>  // jpeglib.h needs FILE declared first
#include <vector>

#include <jpeglib.h>
#include <jerror.h>

namespace quorvel {

namespace {

// Libjpeg scales its inverse DCT down by these factors almost for free.
constexpr int REDUCTIONS[] = {8, 4, 2};

// Libjpeg reports errors by calling error_exit, which must not return; it
// leaves through longjmp back into decode(). That function therefore holds
// no object with a destructor: everything it fills lives in a Decoding.
struct ErrorManager {
    jpeg_error_mgr pub;  // first, so libjpeg's pointer to it is a pointer to this
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    bool cut_short;
};

[[noreturn]] void leave(j_common_ptr cinfo) {
    auto* errors = reinterpret_cast<ErrorManager*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, errors->message);
    std::longjmp(errors->jump, 1);
}

// Warnings that mean the pixels are not what the file's author stored:
// libjpeg substitutes grey or zero coefficients for what it could not read
// and carries on.
bool is_damage(int code) {
    switch (code) {
        case JWRN_JPEG_EOF:
        case JWRN_HIT_MARKER:
        case JWRN_EXTRANEOUS_DATA:
        case JWRN_HUFF_BAD_CODE:
        case JWRN_ARITH_BAD_CODE:
        case JWRN_MUST_RESYNC:
        case JWRN_NOT_SEQUENTIAL:
        case JWRN_BOGUS_PROGRESSION:
            return true;
        default:
            return false;
    }
}

// Level -1 is a warning; higher levels are trace messages. Warnings about
// details that do not touch the pixels (an unknown JFIF revision or Adobe
// transform code, a malformed ICC profile) are ignored, as other viewers do.
void on_message(j_common_ptr cinfo, int level) {
    if (level >= 0 || !is_damage(cinfo->err->msg_code)) return;
    auto* errors = reinterpret_cast<ErrorManager*>(cinfo->err);
    errors->cut_short = cinfo->err->msg_code == JWRN_JPEG_EOF || cinfo->err->msg_code == JWRN_HIT_MARKER;
    leave(cinfo);
}

int reduction_for(int width, int height, int target_side) {
    if (target_side <= 0) return 1;
    const int keep = static_cast<int>(MIN_OVERSAMPLING) * target_side;
    for (const int d : REDUCTIONS) {
        if (width / d >= keep && height / d >= keep) return d;
    }
    return 1;
}

// A progressive stream may end after any of its scans and libjpeg shows
// what arrived, blurred; a stream cut at a scan boundary and given an end
// marker decodes without a warning. Every coefficient of every component
// must have arrived at full precision.
bool progression_is_complete(const jpeg_decompress_struct& cinfo) {
    if (!cinfo.coef_bits) return true;
    for (int component = 0; component < cinfo.num_components; ++component) {
        const int* bits = cinfo.coef_bits[component];
        if (std::any_of(bits, bits + DCTSIZE2, [](int precision) { return precision != 0; })) return false;
    }
    return true;
}

// What libjpeg holds of a stream of several scans before any row comes
// out: every coefficient of every component, at the stored size, in blocks
// of 8 x 8 rounded up to whole sampling units.
std::uint64_t coefficient_bytes(const jpeg_decompress_struct& cinfo) {
    std::uint64_t bytes = 0;
    for (int i = 0; i < cinfo.num_components; ++i) {
        const jpeg_component_info& component = cinfo.comp_info[i];
        const auto round_up = [](std::uint64_t value, std::uint64_t unit) { return (value + unit - 1) / unit * unit; };
        bytes += round_up(component.width_in_blocks, static_cast<std::uint64_t>(component.h_samp_factor)) *
                 round_up(component.height_in_blocks, static_cast<std::uint64_t>(component.v_samp_factor)) *
                 sizeof(JBLOCK);
    }
    return bytes;
}

struct Decoding {
    jpeg_decompress_struct cinfo{};
    ErrorManager errors{};
    std::span<const std::uint8_t> data;
    int target_side = 0;
    // The decoded rows, shrunk further along a side that the scaled
    // transform, which shrinks both alike, leaves far longer than needed.
    std::optional<BoxReduction> reduce;
    std::vector<std::uint8_t> pixels;  // one row of RGBA
    std::vector<std::uint8_t> row;     // one row of grey or CMYK samples, before widening to RGBA
    JpegImage image;
    std::optional<Failure> refusal;  // set when decode() returns false without libjpeg's error
};

void widen_row(const Decoding& job, std::uint8_t* out) {
    const std::uint8_t* in = job.row.data();
    const JDIMENSION width = job.cinfo.output_width;
    if (job.cinfo.out_color_space == JCS_GRAYSCALE) {
        for (JDIMENSION x = 0; x < width; ++x, out += 4) {
            out[0] = out[1] = out[2] = in[x];
            out[3] = 255;
        }
        return;
    }
    // Adobe's applications, which write nearly every CMYK JPEG, store the
    // channels inverted: 255 is no ink.
    for (JDIMENSION x = 0; x < width; ++x, in += 4, out += 4) {
        const int k = in[3];
        out[0] = static_cast<std::uint8_t>(k * in[0] / 255);
        out[1] = static_cast<std::uint8_t>(k * in[1] / 255);
        out[2] = static_cast<std::uint8_t>(k * in[2] / 255);
        out[3] = 255;
    }
}

bool choose_output(Decoding& job) {
    jpeg_decompress_struct& cinfo = job.cinfo;
    job.image.width = static_cast<int>(cinfo.image_width);
    job.image.height = static_cast<int>(cinfo.image_height);
    job.image.grey = cinfo.jpeg_color_space == JCS_GRAYSCALE;
    if (job.image.grey) {
        cinfo.out_color_space = JCS_GRAYSCALE;
    } else if (cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK) {
        cinfo.out_color_space = JCS_CMYK;
    } else {
        cinfo.out_color_space = JCS_EXT_RGBA;
    }
    cinfo.scale_num = 1;
    cinfo.scale_denom = static_cast<unsigned>(reduction_for(job.image.width, job.image.height, job.target_side));
    jpeg_calc_output_dimensions(&cinfo);
    // A stream of several scans is held whole, at its stored size, as
    // coefficients before any pixel comes out.
    const bool held_whole = jpeg_has_multiple_scans(&cinfo);
    const std::uint64_t width = held_whole ? cinfo.image_width : cinfo.output_width;
    const std::uint64_t height = held_whole ? cinfo.image_height : cinfo.output_height;
    if (exceeds_image_limit(width, height)) {
        job.refusal = fail(FailureKind::too_large, image_too_large(cinfo.image_width, cinfo.image_height));
        return false;
    }
    if (held_whole && coefficient_bytes(cinfo) > MAX_DECODING_BYTES) {
        job.refusal = fail(FailureKind::too_large, too_costly_to_decode(coefficient_bytes(cinfo)));
        return false;
    }
    return true;
}

// Runs libjpeg over the whole stream; false on any error or damage.
bool decode(Decoding& job) {
    jpeg_decompress_struct& cinfo = job.cinfo;
    cinfo.err = jpeg_std_error(&job.errors.pub);
    job.errors.pub.error_exit = leave;
    job.errors.pub.emit_message = on_message;
    if (setjmp(job.errors.jump)) return false;
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, job.data.data(), static_cast<unsigned long>(job.data.size()));
    jpeg_read_header(&cinfo, TRUE);
    if (!choose_output(job)) return false;
    jpeg_start_decompress(&cinfo);
    if (!progression_is_complete(cinfo)) {
        job.refusal = fail(FailureKind::cut_short, JPEG_CUT_SHORT);
        return false;
    }
    const int width = static_cast<int>(cinfo.output_width), height = static_cast<int>(cinfo.output_height);
    // Grows row by row, so a stream that announces a large image and stops
    // short costs little memory.
    job.reduce.emplace(width, height, stretch_factors(width, height, job.target_side));
    job.pixels.resize(std::size_t{cinfo.output_width} * 4);
    const bool direct = cinfo.out_color_space == JCS_EXT_RGBA;
    if (!direct) job.row.resize(std::size_t{cinfo.output_width} * static_cast<std::size_t>(cinfo.output_components));
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW target = direct ? job.pixels.data() : job.row.data();
        jpeg_read_scanlines(&cinfo, &target, 1);
        if (!direct) widen_row(job, job.pixels.data());
        job.reduce->add_row(job.pixels.data());
    }
    // Reads on to the end marker, so a stream cut after its last row is
    // noticed too.
    jpeg_finish_decompress(&cinfo);
    return true;
}

}  // namespace

bool has_jpeg_signature(std::span<const std::uint8_t> data) {
    return data.size() >= 2 && data[0] == 0xFF && data[1] == 0xD8;
}

Outcome<JpegImage> decode_jpeg(std::span<const std::uint8_t> data, int target_side) {
    // Libjpeg counts the bytes of its source in an unsigned long, 32 bits on Windows.
    if constexpr (sizeof(unsigned long) < sizeof(std::size_t)) {
        if (data.size() > ULONG_MAX) return fail(FailureKind::too_large, "the file is too large to be a JPEG image");
    }
    Decoding job;
    job.data = data;
    job.target_side = target_side;
    const bool decoded = decode(job);
    // Libjpeg's own error is damage it found, or a form it does not read;
    // its texts do not tell the two apart.
    const Failure failure = decoded             ? Failure{}
                            : job.refusal       ? *job.refusal
                            : job.errors.cut_short ? fail(FailureKind::cut_short, JPEG_CUT_SHORT)
                                                : fail(FailureKind::damaged, job.errors.message);
    jpeg_destroy_decompress(&job.cinfo);
    if (!decoded) return failure;
    job.image.pixels = job.reduce->take();
    return std::move(job.image);
}

}  // namespace quorvel
