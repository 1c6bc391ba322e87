#pragma once

#include "engine/diagnostics.h"
#include "engine/image_io.h"
#include "formats/outcome.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace quorvel {

// The side of every cursor image the engine writes.
inline constexpr int CURSOR_SIZE = 32;

// What a cursor file holds: the one 32x32 image every release has written,
// or the picture at every size of MULTI_CURSOR_SIZES, so that a display
// scaled to 150 or 200 % or a larger pointer size gets a sharp pointer
// instead of a stretched one.
enum class CursorSizes { single, multi };

// Turns an image of the engine's own formats into a static cursor file with
// the given hot spot, each coordinate 0..65535. Single size: 32x32 (4,286
// bytes), the hot spot stored as given. Multi-size: the source is decoded once and every
// size resampled from it; the hot spot, in 32x32 pixels, is scaled to each
// size and kept inside it. Reports each step on the diagnostic stream; true
// once the file is written. A failure leaves any earlier file at
// `cursor_path` as it was.
bool image_to_cursor(const std::filesystem::path& image_path, const std::filesystem::path& cursor_path,
                     std::int64_t hot_x = 0, std::int64_t hot_y = 0, CursorSizes sizes = CursorSizes::single);

// The same for an image of any of `decoders`' formats, its lines written to
// `lines`: done once the file is written, otherwise why not, the text the
// reason its line "图片转换失败: {reason}" gives.
Outcome<void> write_cursor_from_image(const std::filesystem::path& image_path, const std::filesystem::path& cursor_path,
                                      std::int64_t hot_x, std::int64_t hot_y, CursorSizes sizes, ImageDecoders decoders,
                                      DiagnosticSink& lines);

class TemporaryFiles;

namespace detail {

// A typed hot spot coordinate as the cursor file stores it, or why it does
// not fit (unsupported).
Outcome<std::uint16_t> hot_spot_value(std::int64_t value, const char* axis);
// The same, throwing std::out_of_range with that reason, for the animated
// cursor's writer until it returns outcomes too.
std::uint16_t hot_spot_field(std::int64_t value, const char* axis);

// The last line of a multi-size conversion: every size and the hot spot
// (given in 32x32 pixels) it got.
std::string multi_size_line(std::uint16_t hot_x, std::uint16_t hot_y);

// The same into `cursor_path`, a file that `temporary` made, which is filled
// in place and not flushed to the disk (for the frames of an animated cursor).
bool image_to_temporary_cursor(const std::filesystem::path& image_path, const TemporaryFiles& temporary,
                               const std::filesystem::path& cursor_path, std::int64_t hot_x, std::int64_t hot_y);

}  // namespace detail

}  // namespace quorvel
