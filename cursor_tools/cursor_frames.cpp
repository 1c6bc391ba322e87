#include "cursor_tools/cursor_frames.h"

#include "app/qt_images.h"
#include "engine/diagnostics.h"
#include "formats/cursor_sizes.h"
#include "formats/gif_outline.h"
#include "formats/gif_reader.h"
#include "formats/image_completeness.h"
#include "formats/multi_size.h"
#include "formats/resample.h"
#include "engine/image_io.h"
#include "engine/image_to_cursor.h"
#include "engine/input_file.h"

#include <QBuffer>
#include <QImageReader>

#include <algorithm>
#include <future>
#include <optional>
#include <utility>

namespace quorvel::cursor_tools {

namespace {

std::string too_much_work(std::uint64_t frames, std::uint64_t width, std::uint64_t height) {
    return "the animation is too large to convert: " + std::to_string(frames) + " frames of " + std::to_string(width) +
           "x" + std::to_string(height) + " pixels (at most " + std::to_string(MAX_COMPOSITION_PIXELS) +
           " pixels of frames in all)";
}

// Smaller frames shrink in less time than a thread takes to start.
constexpr std::int64_t MIN_PIXELS_FOR_A_THREAD = 256 * 256;

bool keep_going(const FrameProgress& progress, CursorFrames& taken, std::size_t total) {
    if (!progress || progress(taken.frames.size(), total)) return true;
    taken.cancelled = true;
    return false;
}

// Reduces frames to cursor frames as the animated cursor writer would. The
// filter's weights are kept from one frame to the next: the frames of an
// animation share their size.
class CursorFrameShrinker {
public:
    explicit CursorFrameShrinker(CursorSizes sizes) : sizes_(sizes) {}

    AnimationFrame operator()(const RgbaImage& frame) {
        if (sizes_ == CursorSizes::multi) {
            const int largest = MULTI_CURSOR_SIZES.back();
            if (frame.width() <= largest && frame.height() <= largest) return frame;
            return SizedFrame{all_sizes_.resize(frame)};
        }
        if (frame.width() == CURSOR_SIZE && frame.height() == CURSOR_SIZE) return frame;
        if (!resampler_ || size_ != std::pair(frame.width(), frame.height())) {
            size_ = {frame.width(), frame.height()};
            resampler_.emplace(frame.width(), frame.height(), CURSOR_SIZE, CURSOR_SIZE);
        }
        return resampler_->resize(frame);
    }

private:
    CursorSizes sizes_;
    std::optional<LanczosResampler> resampler_;
    std::pair<int, int> size_;
    MultiSizeResampler all_sizes_;
};

CursorFrames take_gif_frames(std::span<const std::uint8_t> bytes, const FrameProgress& progress, CursorSizes sizes) {
    CursorFrames taken;
    const GifOutline outline = gif_outline(bytes);
    if (gif_composition_pixels(outline) > MAX_COMPOSITION_PIXELS) {
        taken.error = too_much_work(outline.frames, outline.screen_width, outline.screen_height);
        return taken;
    }
    if (outline.frames > max_animation_frames(sizes)) {
        taken.error = too_many_frames(static_cast<std::size_t>(outline.frames), sizes);
        return taken;
    }
    GifReader reader(bytes);
    CursorFrameShrinker shrink(sizes);
    // Each frame is shrunk on another thread while the reader composes the
    // next: a frame depends on the one before only in the reader. One frame
    // is shrinking at a time, so one copy of the canvas serves them all,
    // its memory taken once; it outlives the shrinking that reads it.
    RgbaImage copy;
    std::future<AnimationFrame> shrinking;
    const auto collect = [&] {
        taken.frames.emplace_back(shrinking.get());
        return keep_going(progress, taken, static_cast<std::size_t>(outline.frames));
    };
    while (reader.next_frame()) {
        if (shrinking.valid() && !collect()) return taken;
        copy = reader.frame();
        taken.delays_ms.push_back(reader.frame_delay_ms());
        const bool worth_a_thread = std::int64_t{copy.width()} * copy.height() >= MIN_PIXELS_FOR_A_THREAD;
        shrinking = std::async(worth_a_thread ? std::launch::async : std::launch::deferred,
                               [&shrink, &copy] { return shrink(copy); });
    }
    if (shrinking.valid() && !collect()) return taken;
    taken.error = reader.error();
    return taken;
}

// Any other file: its first image through the engine's decoding, which
// refuses a file cut short. A file of several images (the pages of a TIFF,
// the frames of an animated WebP, the sizes of an icon) gives them all, read
// through Qt's plug-ins, which the engine's decoding installs for the window.
CursorFrames take_other_frames(const QByteArray& bytes, const std::string& name, const FrameProgress& progress,
                               CursorSizes sizes) {
    CursorFrames taken;
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    // Each page as stored, turned by upright_rgba as the still is.
    reader.setAutoTransform(false);
    // Qt's TIFF reader counts its pages only when asked before its size.
    const auto total = static_cast<std::size_t>(std::max(reader.imageCount(), 0));
    if (total > 1) {
        if (const std::string refused = apply_image_limit(reader); !refused.empty()) {
            taken.error = refused;
            return taken;
        }
        const QSize size = reader.size();
        if (size.isValid() && std::uint64_t{total} * static_cast<std::uint64_t>(size.width()) *
                                      static_cast<std::uint64_t>(size.height()) > MAX_COMPOSITION_PIXELS) {
            taken.error = too_much_work(total, static_cast<std::uint64_t>(size.width()), static_cast<std::uint64_t>(size.height()));
            return taken;
        }
        if (total > max_animation_frames(sizes)) {
            taken.error = too_many_frames(total, sizes);
            return taken;
        }
        // A TIFF decoder shows the pages before a cut as if they were all.
        if (reader.format() == "tiff") {
            const TiffPages pages = tiff_pages({reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                                static_cast<std::size_t>(bytes.size())});
            if (!pages.complete) {
                taken.error = "The file is incomplete: frame " + std::to_string(pages.whole + 1) + " is cut short or missing";
                return taken;
            }
        }
    }
    // A still is read shrunk for the sizes it is wanted at, as the animated
    // cursor writer reads a frame given by its path.
    const ImageResult first =
        decode_image_data(bytes, name, sizes == CursorSizes::multi ? MULTI_CURSOR_SIZES.back() : CURSOR_SIZE);
    if (!first.ok()) {
        taken.error = first.error;
        return taken;
    }
    CursorFrameShrinker shrink(sizes);
    if (total <= 1) {
        taken.frames.emplace_back(shrink(first.image.pixels));
        keep_going(progress, taken, 1);
        return taken;
    }
    for (int index = 0;; ++index) {
        // A format without further frames refuses the jump: that is the end.
        if (index > 0 && !reader.jumpToImage(index)) break;
        QImage image;
        if (!reader.read(&image)) {
            taken.error = reader.errorString().toStdString();
            break;
        }
        taken.frames.emplace_back(shrink(upright_rgba(image, reader)));
        if (!keep_going(progress, taken, total)) break;
    }
    return taken;
}

}  // namespace

CursorFrames take_cursor_frames(const std::filesystem::path& path, const FrameProgress& progress, CursorSizes sizes) {
    const InputFile input = read_input_file(path);
    if (!input.ok()) return {{}, input.failure().text};
    if (has_gif_signature(*input)) return take_gif_frames(*input, progress, sizes);
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(input->data()),
                                                     static_cast<qsizetype>(input->size()));
    return take_other_frames(bytes, path_text(path), progress, sizes);
}

}  // namespace quorvel::cursor_tools
