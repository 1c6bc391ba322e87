#include "engine/animated_cursor.h"

#include "engine/diagnostics.h"
#include "formats/ani_writer.h"
#include "formats/cur_writer.h"
#include "formats/cursor_sizes.h"
#include "formats/multi_size.h"
#include "formats/parallel.h"
#include "formats/resample.h"
#include "engine/image_io.h"
#include "engine/image_to_cursor.h"
#include "formats/png.h"
#include "engine/temporary_files.h"
#include "platform/files.h"

#include <algorithm>
#include <exception>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

namespace quorvel {

namespace {

constexpr std::size_t MIN_FRAMES = 2;

RgbaImage decoded(const std::filesystem::path& path, int target_side) {
    ImageResult result = decode_image(path, target_side);
    if (!result.ok()) throw std::runtime_error(result.error);
    return std::move(result.image.pixels);
}

RgbaImage prepared(const AnimationFrame& frame) {
    RgbaImage from_file;
    const RgbaImage* pixels = std::get_if<RgbaImage>(&frame);
    if (const auto* sized = std::get_if<SizedFrame>(&frame)) {
        pixels = &sized->images.at(0);  // the smallest size, the classic one
    } else if (!pixels) {
        from_file = decoded(std::get<std::filesystem::path>(frame), CURSOR_SIZE);
        pixels = &from_file;
    }
    if (pixels->width() == CURSOR_SIZE && pixels->height() == CURSOR_SIZE) return *pixels;
    return resize_lanczos3(*pixels, CURSOR_SIZE, CURSOR_SIZE);
}

// Every size of one frame, each resampled from the frame itself.
std::vector<RgbaImage> all_sizes(const AnimationFrame& frame, MultiSizeResampler& resample) {
    if (const auto* sized = std::get_if<SizedFrame>(&frame)) {
        const auto& images = sized->images;
        const bool complete = images.size() == MULTI_CURSOR_SIZES.size() &&
                              std::equal(images.begin(), images.end(), MULTI_CURSOR_SIZES.begin(),
                                         [](const RgbaImage& image, int side) {
                                             return image.width() == side && image.height() == side;
                                         });
        if (!complete) throw std::invalid_argument("a frame of several sizes does not hold the cursor's sizes");
        return images;
    }
    if (const auto* pixels = std::get_if<RgbaImage>(&frame)) return resample.resize(*pixels);
    return resample.resize(decoded(std::get<std::filesystem::path>(frame), MULTI_CURSOR_SIZES.back()));
}

// A failure told to the diagnostic stream and handed back with its reason.
AnimationWriteResult failure(std::string reason) {
    diagnostic(reason);
    return {AnimationWrite::failed, std::move(reason)};
}

std::vector<std::uint8_t> read_whole(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    if (!in.good() && !in.eof()) throw std::runtime_error("cannot read " + path_text(path));
    return bytes;
}

void write_file(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    if (const auto error = platform::write_file_atomically(path, bytes)) {
        throw std::runtime_error("cannot write " + path_text(path) + ": " + error->message);
    }
}

// `delays` holds one delay in milliseconds per cursor.
void write_and_report(const std::filesystem::path& output_path, std::span<const std::vector<std::uint8_t>> cursors,
                      std::span<const std::uint32_t> delays) {
    std::vector<std::uint32_t> rates;
    rates.reserve(delays.size());
    for (const std::uint32_t delay : delays) rates.push_back(jiffies_from_milliseconds(delay));
    write_file(output_path, encode_ani(cursors, rates));
    diagnostic("动画光标文件已保存: " + path_text(output_path));
    const auto [shortest, longest] = std::minmax_element(delays.begin(), delays.end());
    const std::string delay = *shortest == *longest ? std::to_string(*shortest) + "ms"
                                                    : "每帧自己的 " + std::to_string(*shortest) + "-" + std::to_string(*longest) + "ms";
    diagnostic("帧数: " + std::to_string(cursors.size()) + ", 延迟: " + delay);
}

// Each frame's cursor is built in memory: no temporary files, and no image
// of a frame kept beyond its own cursor.
AnimationWriteResult write_multi_size_animation(const std::vector<AnimationFrame>& frames,
                                                const std::filesystem::path& output_path, std::int64_t hot_x,
                                                std::int64_t hot_y, std::span<const std::uint32_t> delays, const WriteProgress& progress) {
    const std::uint16_t x = detail::hot_spot_field(hot_x, "x");
    const std::uint16_t y = detail::hot_spot_field(hot_y, "y");
    // The frames are encoded a batch at a time, one frame to each core, with
    // a resampler each; progress is told, and a cancel heard, between batches.
    std::vector<MultiSizeResampler> resamplers(parallel_threads());
    std::vector<std::vector<std::uint8_t>> cursors(frames.size());
    for (std::size_t first = 0; first < frames.size(); first += resamplers.size()) {
        const std::size_t batch = std::min(resamplers.size(), frames.size() - first);
        for_each_in_parallel(batch, [&](std::size_t i) {
            EncodedFile cursor = encode_multi_size_cur(all_sizes(frames[first + i], resamplers[i]), x, y, CURSOR_SIZE);
            if (!cursor.ok()) throw std::runtime_error(cursor.error);
            cursors[first + i] = std::move(cursor.bytes);
        });
        for (std::size_t done = first + 1; done <= first + batch; ++done) {
            if (progress && !progress(done, frames.size())) return {AnimationWrite::cancelled, {}};
        }
    }
    write_and_report(output_path, cursors, delays);
    diagnostic(detail::multi_size_line(x, y));
    return {AnimationWrite::written, {}};
}

AnimationWriteResult write_animation(const std::vector<AnimationFrame>& frames,
                                     const std::filesystem::path& output_path, std::int64_t hot_x, std::int64_t hot_y,
                                     std::span<const std::uint32_t> delays, const WriteProgress& progress, CursorSizes sizes) {
    if (frames.size() < MIN_FRAMES) return failure("至少需要 2 帧才能创建动画光标");
    if (frames.size() > max_animation_frames(sizes)) return failure(too_many_frames(frames.size(), sizes));
    if (delays.size() != frames.size()) return failure("每帧需要一个延迟: " + std::to_string(frames.size()) + " 帧，" + std::to_string(delays.size()) + " 个延迟");
    if (sizes == CursorSizes::multi) return write_multi_size_animation(frames, output_path, hot_x, hot_y, delays, progress);
    std::vector<RgbaImage> images;
    images.reserve(frames.size());
    for (const AnimationFrame& frame : frames) images.push_back(prepared(frame));

    TemporaryFiles temporary;
    std::vector<std::filesystem::path> cursor_files;
    for (const RgbaImage& image : images) {
        const auto cursor = temporary.create(".cur");
        const auto png = temporary.create(".png");
        // The engine's own encoder: a 32 x 32 frame through Qt's PNG writer
        // cost more than everything else the frame needs but its resize.
        temporary.fill(png, encode_png(image));
        if (!detail::image_to_temporary_cursor(png, temporary, cursor, hot_x, hot_y)) {
            return failure("创建临时 CUR 文件失败: " + path_text(png));
        }
        temporary.remove(png);
        cursor_files.push_back(cursor);
        // The temporary files go with `temporary`, and the output is not touched.
        if (progress && !progress(cursor_files.size(), images.size())) return {AnimationWrite::cancelled, {}};
    }

    std::vector<std::vector<std::uint8_t>> cursors;
    for (const auto& path : cursor_files) cursors.push_back(read_whole(path));
    write_and_report(output_path, cursors, delays);
    return {AnimationWrite::written, {}};
}

// The same delay for each of `frames` frames.
std::vector<std::uint32_t> fixed_delays(std::size_t frames, std::uint32_t delay) {
    return std::vector<std::uint32_t>(frames, delay);
}

template <typename Work>
AnimationWriteResult reporting_failure(Work&& work) {
    try {
        return work();
    } catch (const std::exception& error) {
        report_error("create_animated_cursor", error.what());
        return failure("创建动画光标失败: " + exception_text(error));
    }
}

}  // namespace

std::size_t max_animation_frames(CursorSizes sizes) {
    return sizes == CursorSizes::multi ? MAX_MULTI_SIZE_ANIMATION_FRAMES : MAX_ANIMATION_FRAMES;
}

std::string too_many_frames(std::size_t frames, CursorSizes sizes) {
    if (sizes == CursorSizes::multi) {
        return "帧数过多: " + std::to_string(frames) + " 帧，多尺寸动画光标最多 " +
               std::to_string(MAX_MULTI_SIZE_ANIMATION_FRAMES) + " 帧；不选“多尺寸 (高分屏)”时最多 " +
               std::to_string(MAX_ANIMATION_FRAMES) + " 帧";
    }
    return "帧数过多: " + std::to_string(frames) + " 帧，动画光标最多 " + std::to_string(MAX_ANIMATION_FRAMES) + " 帧";
}

AnimationWriteResult write_animated_cursor(const std::vector<AnimationFrame>& frames,
                                           const std::filesystem::path& output_path, std::int64_t hot_x,
                                           std::int64_t hot_y, std::uint32_t delay, const WriteProgress& progress,
                                           CursorSizes sizes) {
    return reporting_failure([&] {
        return write_animation(frames, output_path, hot_x, hot_y, fixed_delays(frames.size(), delay), progress, sizes);
    });
}

AnimationWriteResult write_animated_cursor(const std::vector<AnimationFrame>& frames,
                                           const std::filesystem::path& output_path, std::int64_t hot_x,
                                           std::int64_t hot_y, std::span<const std::uint32_t> delays_ms,
                                           const WriteProgress& progress, CursorSizes sizes) {
    return reporting_failure([&] { return write_animation(frames, output_path, hot_x, hot_y, delays_ms, progress, sizes); });
}

bool create_animated_cursor(const std::vector<AnimationFrame>& frames, const std::filesystem::path& output_path,
                            std::int64_t hot_x, std::int64_t hot_y, std::uint32_t delay) {
    return write_animated_cursor(frames, output_path, hot_x, hot_y, delay, {}, CursorSizes::single) == AnimationWrite::written;
}

bool create_animated_cursor(const FrameProducer& produce, const std::filesystem::path& output_path,
                            std::int64_t hot_x, std::int64_t hot_y, std::uint32_t delay) {
    return reporting_failure([&] {
               const std::vector<AnimationFrame> frames = produce();
               return write_animation(frames, output_path, hot_x, hot_y, fixed_delays(frames.size(), delay), {}, CursorSizes::single);
           }) == AnimationWrite::written;
}

}  // namespace quorvel
