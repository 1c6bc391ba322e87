#include "formats/gif_reader.h"

#include "formats/image_limits.h"

#include <gif_lib.h>

#include <algorithm>
#include <string>

namespace quorvel {

namespace {

constexpr int interlace_starts[] = {0, 4, 2, 1};
constexpr int interlace_steps[] = {8, 8, 4, 2};

std::size_t byte_offset(const RgbaImage& image, int x, int y) {
    return (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width()) + static_cast<std::size_t>(x)) * 4;
}

// Copies a block of `width` x `height` pixels from (from_x, from_y) in `from`
// to (to_x, to_y) in `to`.
void copy_block(const RgbaImage& from, int from_x, int from_y, RgbaImage& to, int to_x, int to_y, int width,
                int height) {
    const auto row_bytes = static_cast<std::ptrdiff_t>(width) * 4;
    for (int row = 0; row < height; ++row) {
        const auto source = from.bytes().begin() + static_cast<std::ptrdiff_t>(byte_offset(from, from_x, from_y + row));
        std::copy(source, source + row_bytes,
                  to.bytes().begin() + static_cast<std::ptrdiff_t>(byte_offset(to, to_x, to_y + row)));
    }
}

// A frame's colours, its transparent one with alpha 0.
std::vector<Rgba> palette_of(const ColorMapObject& map, int transparent_index) {
    // Indices past the end of a short colour table show black, as browsers do.
    std::vector<Rgba> palette(256, Rgba{0, 0, 0, 255});
    const int count = std::clamp(map.ColorCount, 0, 256);
    for (int i = 0; i < count; ++i) {
        const GifColorType& colour = map.Colors[i];
        palette[static_cast<std::size_t>(i)] = {colour.Red, colour.Green, colour.Blue, 255};
    }
    if (transparent_index >= 0 && transparent_index < 256) palette[static_cast<std::size_t>(transparent_index)].a = 0;
    return palette;
}

}  // namespace

bool has_gif_signature(std::span<const std::uint8_t> data) {
    return data.size() >= 4 && std::equal(data.begin(), data.begin() + 4, "GIF8");
}

GifReader::GifReader(std::span<const std::uint8_t> data) : input_{data} {
    int code = 0;
    gif_ = DGifOpen(&input_, read_input, &code);
    if (!gif_) fail_with_gif_error(code);
}

int GifReader::read_input(GifFileType* gif, std::uint8_t* buffer, int length) {
    auto* input = static_cast<Input*>(gif->UserData);
    const std::size_t count = std::min(static_cast<std::size_t>(std::max(length, 0)), input->data.size() - input->position);
    std::copy_n(input->data.begin() + static_cast<std::ptrdiff_t>(input->position), count, buffer);
    input->position += count;
    return static_cast<int>(count);
}

GifReader::~GifReader() {
    if (gif_) DGifCloseFile(gif_, nullptr);
}

bool GifReader::fail(FailureKind kind, std::string what) {
    failure_ = Failure{kind, std::move(what)};
    finished_ = true;
    return false;
}

bool GifReader::fail_with_gif_error(int code) {
    const char* text = GifErrorString(code);
    std::string what = text ? text : "GIF error " + std::to_string(code);
    if (frames_read_ > 0) what += " (frame " + std::to_string(frames_read_ + 1) + ")";
    // The input is all in memory: a read that fails has reached its end.
    const FailureKind kind = code == D_GIF_ERR_READ_FAILED || code == D_GIF_ERR_EOF_TOO_SOON ? FailureKind::cut_short
                             : code == D_GIF_ERR_NOT_GIF_FILE                               ? FailureKind::unsupported
                             : code == D_GIF_ERR_NOT_ENOUGH_MEM                             ? FailureKind::too_large
                                                                                            : FailureKind::damaged;
    return fail(kind, std::move(what));
}

bool GifReader::next_frame() {
    while (!finished_) {
        // Every GIF ends with its trailer byte. A file that ends cleanly
        // after a whole frame without it was cut at a frame boundary: the
        // frames after the cut are lost, so it is refused like any other cut.
        if (frames_read_ > 0 && input_.position == input_.data.size()) {
            return fail(FailureKind::cut_short, "The GIF file is incomplete: it ends after frame " +
                                                    std::to_string(frames_read_) + " without its trailer");
        }
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif_, &type) == GIF_ERROR) return fail_with_gif_error(gif_->Error);
        switch (type) {
            case IMAGE_DESC_RECORD_TYPE:
                return read_image();
            case EXTENSION_RECORD_TYPE:
                if (!read_extension()) return false;
                break;
            case TERMINATE_RECORD_TYPE:
                finished_ = true;
                if (frames_read_ == 0) return fail(FailureKind::damaged, "the GIF holds no image");
                return false;
            default:
                return fail_with_gif_error(D_GIF_ERR_WRONG_RECORD);
        }
    }
    return false;
}

bool GifReader::read_extension() {
    int code = 0;
    GifByteType* block = nullptr;
    if (DGifGetExtension(gif_, &code, &block) == GIF_ERROR) return fail_with_gif_error(gif_->Error);
    // Only the graphic control extension matters here: it sets the disposal
    // and the transparent colour of the frame that follows it.
    if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4) {
        GraphicsControlBlock control{};
        DGifExtensionToGCB(block[0], block + 1, &control);
        next_control_ = {control.DisposalMode, control.TransparentColor, control.DelayTime};
    }
    while (block) {
        if (DGifGetExtensionNext(gif_, &block) == GIF_ERROR) return fail_with_gif_error(gif_->Error);
    }
    return true;
}

bool GifReader::canvas_size(const Area& first_frame, int& width, int& height) {
    // A first frame larger than the logical screen widens it, as browsers
    // do; one without pixels has nothing to show there, and a few bytes
    // placing it far off would otherwise claim a canvas of gigabytes.
    const bool has_pixels = first_frame.width > 0 && first_frame.height > 0;
    width = has_pixels ? std::max(gif_->SWidth, first_frame.x + first_frame.width) : gif_->SWidth;
    height = has_pixels ? std::max(gif_->SHeight, first_frame.y + first_frame.height) : gif_->SHeight;
    if (width <= 0 || height <= 0) return fail(FailureKind::damaged, "the GIF's canvas is empty");
    // The engine's limit for any one image: a GIF that claims a larger
    // canvas is refused before anything is allocated.
    const auto wide = static_cast<std::uint64_t>(width), high = static_cast<std::uint64_t>(height);
    if (exceeds_image_limit(wide, high)) return fail(FailureKind::too_large, image_too_large(wide, high));
    return true;
}

bool GifReader::make_canvas(const Area& first_frame) {
    int width = 0, height = 0;
    if (!canvas_size(first_frame, width, height)) return false;
    canvas_ = RgbaImage(width, height);
    return true;
}

void GifReader::dispose_previous_frame() {
    const Area& area = previous_area_;
    if (previous_control_.disposal == DISPOSE_BACKGROUND) {
        // Browsers clear to transparent, not to the background colour.
        for (int y = area.y; y < area.y + area.height; ++y) {
            const auto start = canvas_.bytes().begin() + static_cast<std::ptrdiff_t>(byte_offset(canvas_, area.x, y));
            std::fill(start, start + static_cast<std::ptrdiff_t>(area.width) * 4, std::uint8_t{0});
        }
    } else if (previous_control_.disposal == DISPOSE_PREVIOUS) {
        copy_block(under_previous_, 0, 0, canvas_, area.x, area.y, area.width, area.height);
    }
}

namespace {

// Browsers show a frame of no delay, or of the shortest one, for 100 ms:
// files that say so mean "as fast as you like", and are drawn for it.
constexpr int SHORTEST_KEPT_DELAY_CENTISECONDS = 2;
constexpr std::uint32_t DELAY_OF_FASTEST_FRAMES_MS = 100;
constexpr std::uint32_t MILLISECONDS_PER_CENTISECOND = 10;

std::uint32_t frame_delay_ms_of(int centiseconds) {
    if (centiseconds < SHORTEST_KEPT_DELAY_CENTISECONDS) return DELAY_OF_FASTEST_FRAMES_MS;
    return static_cast<std::uint32_t>(centiseconds) * MILLISECONDS_PER_CENTISECOND;
}

}  // namespace

bool GifReader::read_image() {
    if (DGifGetImageDesc(gif_) == GIF_ERROR) return fail_with_gif_error(gif_->Error);
    const GifImageDesc& desc = gif_->Image;
    const Area frame{desc.Left, desc.Top, desc.Width, desc.Height};
    const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : gif_->SColorMap;
    if (!map) return fail_with_gif_error(D_GIF_ERR_NO_COLOR_MAP);
    const Control control = next_control_;
    next_control_ = {};
    frame_delay_ms_ = frame_delay_ms_of(control.delay_centiseconds);
    const std::vector<Rgba> palette = palette_of(*map, control.transparent_index);
    if (still_side_ >= 0) return read_still(frame, desc.Interlace, palette);
    if (frames_read_ == 0 && !make_canvas(frame)) return false;
    if (frames_read_ > 0) dispose_previous_frame();

    const int left = std::clamp(frame.x, 0, canvas_.width());
    const int top = std::clamp(frame.y, 0, canvas_.height());
    const Area clipped{left, top, std::clamp(frame.x + frame.width, 0, canvas_.width()) - left,
                       std::clamp(frame.y + frame.height, 0, canvas_.height()) - top};
    if (control.disposal == DISPOSE_PREVIOUS) {
        under_previous_ = RgbaImage(clipped.width, clipped.height);
        copy_block(canvas_, clipped.x, clipped.y, under_previous_, 0, 0, clipped.width, clipped.height);
    }

    row_.resize(static_cast<std::size_t>(std::max(frame.width, 0)));
    if (frame.width == 0 || frame.height == 0) {
        if (!skip_image_data()) return false;
    } else if (desc.Interlace) {
        for (int pass = 0; pass < 4; ++pass) {
            for (int row = interlace_starts[pass]; row < frame.height; row += interlace_steps[pass]) {
                if (!read_row(row, frame, palette)) return false;
            }
        }
    } else {
        for (int row = 0; row < frame.height; ++row) {
            if (!read_row(row, frame, palette)) return false;
        }
    }

    previous_control_ = control;
    previous_area_ = clipped;
    ++frames_read_;
    return true;
}

// The first frame on a transparent screen, row after row from the top, into
// a reduction: rows above and below the frame are clear, and those of an
// interlaced frame, which arrive out of order, are gathered first.
bool GifReader::read_still(const Area& frame, bool interlaced, const std::vector<Rgba>& palette) {
    int width = 0, height = 0;
    if (!canvas_size(frame, width, height)) return false;
    BoxReduction reduction(width, height, reduction_factors(width, height, still_side_));
    still_.width = width;
    still_.height = height;
    if (frame.width == 0 || frame.height == 0) {
        if (!skip_image_data()) return false;
        still_.clear = true;
        reduction.add_rows({}, height);
    } else {
        // The screen was widened to hold the whole frame.
        const auto frame_width = static_cast<std::size_t>(frame.width);
        std::vector<std::uint8_t> gathered;
        if (interlaced) {
            gathered.resize(frame_width * static_cast<std::size_t>(frame.height));
            for (int pass = 0; pass < 4; ++pass) {
                for (int row = interlace_starts[pass]; row < frame.height; row += interlace_steps[pass]) {
                    if (DGifGetLine(gif_, gathered.data() + frame_width * static_cast<std::size_t>(row), frame.width) ==
                        GIF_ERROR)
                        return fail_with_gif_error(gif_->Error);
                }
            }
        } else {
            row_.resize(frame_width);
        }
        still_.clear = frame.width < width || frame.height < height;
        std::vector<std::uint8_t> line(static_cast<std::size_t>(width) * 4, 0);
        reduction.add_rows({}, frame.y);
        for (int row = 0; row < frame.height; ++row) {
            const std::uint8_t* indices = row_.data();
            if (interlaced) {
                indices = gathered.data() + frame_width * static_cast<std::size_t>(row);
            } else if (DGifGetLine(gif_, row_.data(), frame.width) == GIF_ERROR) {
                return fail_with_gif_error(gif_->Error);
            }
            std::uint8_t* out = line.data() + static_cast<std::size_t>(frame.x) * 4;
            for (std::size_t column = 0; column < frame_width; ++column, out += 4) {
                const Rgba colour = palette[indices[column]];
                still_.clear = still_.clear || colour.a == 0;
                // A transparent pixel shows the clear screen below it.
                const Rgba shown = colour.a == 0 ? Rgba{0, 0, 0, 0} : colour;
                out[0] = shown.r;
                out[1] = shown.g;
                out[2] = shown.b;
                out[3] = shown.a;
            }
            reduction.add_row(line.data());
        }
        reduction.add_rows({}, height - frame.y - frame.height);
    }
    still_.image = reduction.take();
    ++frames_read_;
    finished_ = true;
    return true;
}

Outcome<GifStill> read_gif_still(std::span<const std::uint8_t> data, int target_side) {
    GifReader reader(data);
    reader.still_side_ = std::max(target_side, 0);
    if (!reader.next_frame()) return reader.failure_;
    return std::move(reader.still_);
}

// An image without pixels still carries its (empty) compressed data.
bool GifReader::skip_image_data() {
    int code_size = 0;
    GifByteType* block = nullptr;
    if (DGifGetCode(gif_, &code_size, &block) == GIF_ERROR) return fail_with_gif_error(gif_->Error);
    while (block) {
        if (DGifGetCodeNext(gif_, &block) == GIF_ERROR) return fail_with_gif_error(gif_->Error);
    }
    return true;
}

bool GifReader::read_row(int row, const Area& frame, const std::vector<Rgba>& palette) {
    if (DGifGetLine(gif_, row_.data(), frame.width) == GIF_ERROR) return fail_with_gif_error(gif_->Error);
    const int y = frame.y + row;
    if (y < 0 || y >= canvas_.height()) return true;
    const int first = std::max(0, -frame.x);
    const int last = std::min(frame.width, canvas_.width() - frame.x);
    std::uint8_t* out = canvas_.bytes().data() + byte_offset(canvas_, 0, y);
    for (int column = first; column < last; ++column) {
        const Rgba colour = palette[row_[static_cast<std::size_t>(column)]];
        // A transparent pixel leaves what the frames before it put there.
        if (colour.a == 0) continue;
        std::uint8_t* pixel = out + static_cast<std::size_t>(frame.x + column) * 4;
        pixel[0] = colour.r;
        pixel[1] = colour.g;
        pixel[2] = colour.b;
        pixel[3] = colour.a;
    }
    return true;
}

}  // namespace quorvel
