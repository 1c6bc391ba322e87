#pragma once

#include "formats/box_reduction.h"
#include "formats/outcome.h"
#include "formats/rgba_image.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

struct GifFileType;

namespace quorvel {

// Whether the data starts as a GIF file does ("GIF87a" or "GIF89a").
bool has_gif_signature(std::span<const std::uint8_t> data);

// A GIF's first frame as a still picture: on the whole screen, as a browser
// first shows it, and shrunk by whole blocks while its rows arrive, as far as
// `target_side` allows (see reduction_factors; not at all for 0). A screen of
// a hundred megapixels that a few bytes announce is never held whole.
struct GifStill {
    RgbaImage image;
    int width = 0;       // the screen's size, before any shrinking
    int height = 0;
    bool clear = false;  // whether any of its pixels is transparent
};
Outcome<GifStill> read_gif_still(std::span<const std::uint8_t> data, int target_side);

// Reads a GIF animation one frame at a time and composes each frame as a
// browser shows it at that point of the animation: on a canvas that starts
// transparent, with each frame's transparent colour showing what lies below,
// and the area of a frame disposed to the background becoming transparent
// again. Only the canvas, one row and (for frames that restore what was
// before them) the area they cover are held, so memory does not grow with
// the number of frames.
class GifReader {
public:
    // Reads from `data`, which must outlive the reader.
    explicit GifReader(std::span<const std::uint8_t> data);
    ~GifReader();
    GifReader(const GifReader&) = delete;
    GifReader& operator=(const GifReader&) = delete;

    // Composes the next frame into frame(). False at the end of the frames,
    // and after a failure, whose text error() then holds (empty at the end).
    bool next_frame();
    const RgbaImage& frame() const { return canvas_; }
    // How long the frame in frame() is shown, in milliseconds: its graphic
    // control extension's delay, with a delay of 0 or 10 ms shown for
    // 100 ms, as browsers show it (such files mean "as fast as you like").
    std::uint32_t frame_delay_ms() const { return frame_delay_ms_; }
    const std::string& error() const { return failure_.text; }

private:
    friend Outcome<GifStill> read_gif_still(std::span<const std::uint8_t> data, int target_side);

    struct Area {
        int x = 0, y = 0, width = 0, height = 0;
    };
    struct Control {
        int disposal = 0;
        int transparent_index = -1;
        int delay_centiseconds = 0;
    };

    bool read_extension();
    bool read_image();
    bool canvas_size(const Area& first_frame, int& width, int& height);
    bool make_canvas(const Area& first_frame);
    bool read_still(const Area& frame, bool interlaced, const std::vector<Rgba>& palette);
    void dispose_previous_frame();
    bool skip_image_data();
    bool read_row(int row, const Area& frame, const std::vector<Rgba>& palette);
    bool fail(FailureKind kind, std::string what);
    bool fail_with_gif_error(int code);

    struct Input {
        std::span<const std::uint8_t> data;
        std::size_t position = 0;
    };
    static int read_input(GifFileType* gif, std::uint8_t* buffer, int length);

    Input input_;
    GifFileType* gif_ = nullptr;
    RgbaImage canvas_;
    Failure failure_;  // its text is empty until a failure
    bool finished_ = false;
    int frames_read_ = 0;
    std::uint32_t frame_delay_ms_ = 0;

    Control next_control_;      // from the extension before the next frame
    Control previous_control_;  // of the frame on the canvas
    Area previous_area_;        // that frame's area, clipped to the canvas
    RgbaImage under_previous_;  // what that area held before, for "restore to previous"
    std::vector<std::uint8_t> row_;

    int still_side_ = -1;  // set by read_gif_still: only the first frame is read, shrunk
    GifStill still_;
};

}  // namespace quorvel
