#include "cursor_tools/cursor_frames.h"

#include "app/application_paths.h"
#include "cursor_tools/gif_reader.h"
#include "engine/formats/resample.h"
#include "engine/image_io.h"
#include "engine/image_to_cursor.h"

#include <QImageReader>

#include <array>
#include <fstream>
#include <optional>
#include <utility>

namespace quorvel::cursor_tools {

namespace {

bool holds_a_gif(const std::filesystem::path& path) {
    std::array<char, 4> signature{};
    std::ifstream(path, std::ios::binary).read(signature.data(), signature.size());
    return std::string_view(signature.data(), signature.size()) == "GIF8";
}

// Reduces frames to cursor frames as the animated cursor writer would. The
// filter's weights are kept from one frame to the next: the frames of an
// animation share their size.
class CursorFrameShrinker {
public:
    RgbaImage operator()(const RgbaImage& frame) {
        if (frame.width() == CURSOR_SIZE && frame.height() == CURSOR_SIZE) return frame;
        if (!resampler_ || size_ != std::pair(frame.width(), frame.height())) {
            size_ = {frame.width(), frame.height()};
            resampler_.emplace(frame.width(), frame.height(), CURSOR_SIZE, CURSOR_SIZE);
        }
        return resampler_->resize(frame);
    }

private:
    std::optional<LanczosResampler> resampler_;
    std::pair<int, int> size_;
};

CursorFrames take_gif_frames(const std::filesystem::path& path) {
    CursorFrames taken;
    GifReader reader(path);
    CursorFrameShrinker shrink;
    while (reader.next_frame()) taken.frames.emplace_back(shrink(reader.frame()));
    taken.error = reader.error();
    return taken;
}

CursorFrames take_qt_frames(const std::filesystem::path& path) {
    CursorFrames taken;
    QImageReader reader(qstring_of(path));
    reader.setDecideFormatFromContent(true);
    CursorFrameShrinker shrink;
    for (int index = 0;; ++index) {
        // A format without further frames refuses the jump: that is the end.
        if (index > 0 && !reader.jumpToImage(index)) break;
        QImage image;
        if (!reader.read(&image)) {
            taken.error = reader.errorString().toStdString();
            break;
        }
        taken.frames.emplace_back(shrink(to_rgba(image)));
    }
    return taken;
}

}  // namespace

CursorFrames take_cursor_frames(const std::filesystem::path& path) {
    return holds_a_gif(path) ? take_gif_frames(path) : take_qt_frames(path);
}

}  // namespace quorvel::cursor_tools
