#include "cursor_tools/gif_conversion.h"

#include "app/step_progress.h"
#include "cursor_tools/cursor_frames.h"
#include "engine/animated_cursor.h"
#include "engine/diagnostics.h"

namespace quorvel::cursor_tools {

namespace {

constexpr std::uint32_t frame_delay = 100;  // milliseconds, unless the GIF's own are kept
constexpr std::int64_t frame_centre = 16;

}  // namespace

GifConversion convert_gif(QWidget* parent, const std::filesystem::path& gif, const std::filesystem::path& save,
                          CursorSizes sizes, bool own_delays) {
    StepProgress progress(parent, QStringLiteral("正在转换帧"));
    const auto advance = [&progress](std::size_t done, std::size_t total) { return progress.advance(done, total); };
    auto taken = take_cursor_frames(gif, advance, sizes);
    if (taken.cancelled) return {GifConversion::cancelled};
    if (!taken.error.empty()) return {GifConversion::unreadable, taken.error};
    if (taken.frames.size() < 2) return {GifConversion::too_few_frames};
    diagnostic("提取到 " + std::to_string(taken.frames.size()) + " 帧");

    progress.next_stage(QStringLiteral("正在写入光标帧"));
    // A GIF gives one delay per frame; any other animation gives none and
    // keeps the fixed delay.
    const bool per_frame = own_delays && taken.delays_ms.size() == taken.frames.size();
    const AnimationWriteResult write =
        per_frame ? write_animated_cursor(taken.frames, save, frame_centre, frame_centre, taken.delays_ms, advance, sizes)
                  : write_animated_cursor(taken.frames, save, frame_centre, frame_centre, frame_delay, advance, sizes);
    switch (write.status) {
    case AnimationWrite::written:
        return {GifConversion::written, {}, taken.frames.size()};
    case AnimationWrite::cancelled:
        return {GifConversion::cancelled};
    case AnimationWrite::failed:
        break;
    }
    return {GifConversion::write_failed, write.reason};
}

}  // namespace quorvel::cursor_tools
