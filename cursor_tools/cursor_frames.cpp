#include "cursor_tools/cursor_frames.h"

#include "app/application_paths.h"
#include "cursor_tools/gif_reader.h"
#include "engine/formats/resample.h"
#include "engine/image_io.h"
#include "engine/image_to_cursor.h"

#include <QImageReader>

#include <array>
#include <fstream>

namespace quorvel::cursor_tools {

namespace {

bool holds_a_gif(const std::filesystem::path& path) {
    std::array<char, 4> signature{};
    std::ifstream(path, std::ios::binary).read(signature.data(), signature.size());
    return std::string_view(signature.data(), signature.size()) == "GIF8";
}

RgbaImage cursor_frame(RgbaImage frame) {
    if (frame.width() == CURSOR_SIZE && frame.height() == CURSOR_SIZE) return frame;
    return resize_lanczos3(frame, CURSOR_SIZE, CURSOR_SIZE);
}

CursorFrames take_gif_frames(const std::filesystem::path& path) {
    CursorFrames taken;
    GifReader reader(path);
    while (reader.next_frame()) taken.frames.emplace_back(cursor_frame(reader.frame()));
    taken.error = reader.error();
    return taken;
}

CursorFrames take_qt_frames(const std::filesystem::path& path) {
    CursorFrames taken;
    QImageReader reader(qstring_of(path));
    reader.setDecideFormatFromContent(true);
    for (int index = 0;; ++index) {
        // A format without further frames refuses the jump: that is the end.
        if (index > 0 && !reader.jumpToImage(index)) break;
        QImage image;
        if (!reader.read(&image)) {
            taken.error = reader.errorString().toStdString();
            break;
        }
        taken.frames.emplace_back(cursor_frame(to_rgba(image)));
    }
    return taken;
}

}  // namespace

CursorFrames take_cursor_frames(const std::filesystem::path& path) {
    return holds_a_gif(path) ? take_gif_frames(path) : take_qt_frames(path);
}

}  // namespace quorvel::cursor_tools
