#include "tests/support/gif_writer.h"

#include <gif_lib.h>

#include <stdexcept>
#include <string>

namespace quorvel::testing {

namespace {

int write_to_stream(GifFileType* gif, const GifByteType* bytes, int length) {
    auto* file = static_cast<std::ofstream*>(gif->UserData);
    file->write(reinterpret_cast<const char*>(bytes), length);
    return *file ? length : 0;
}

void check(int result, GifFileType* gif, const char* step) {
    if (result == GIF_ERROR) throw std::runtime_error(std::string(step) + ": " + GifErrorString(gif->Error));
}

// giflib wants colour tables of a power of two entries.
ColorMapObject* colour_map(std::vector<GifColour> palette) {
    std::size_t size = 2;
    while (size < palette.size()) size *= 2;
    palette.resize(size);
    ColorMapObject* map = GifMakeMapObject(static_cast<int>(size), nullptr);
    for (std::size_t i = 0; i < size; ++i) map->Colors[i] = {palette[i].r, palette[i].g, palette[i].b};
    return map;
}

}  // namespace

GifWriter::GifWriter(const std::filesystem::path& path, int width, int height, std::vector<GifColour> palette,
                     int background_index)
    : file_(path, std::ios::binary) {
    int error = 0;
    gif_ = EGifOpen(&file_, write_to_stream, &error);
    if (!gif_) throw std::runtime_error(std::string("EGifOpen: ") + GifErrorString(error));
    EGifSetGifVersion(gif_, true);
    ColorMapObject* map = colour_map(std::move(palette));
    const int result = EGifPutScreenDesc(gif_, width, height, 8, background_index, map);
    GifFreeMapObject(map);
    if (result == GIF_ERROR) {
        // No destructor runs for a constructor that throws.
        const int code = gif_->Error;
        EGifCloseFile(gif_, nullptr);
        throw std::runtime_error(std::string("EGifPutScreenDesc: ") + GifErrorString(code));
    }
}

GifWriter::~GifWriter() {
    if (gif_) EGifCloseFile(gif_, nullptr);
}

void GifWriter::add(const GifFrame& frame) {
    GraphicsControlBlock control{frame.disposal, false, frame.delay_centiseconds, frame.transparent_index};
    GifByteType extension[4];
    const auto length = EGifGCBToExtension(&control, extension);
    check(EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension), gif_,
          "EGifPutExtension");
    check(EGifPutImageDesc(gif_, frame.left, frame.top, frame.width, frame.height, frame.interlaced, nullptr), gif_,
          "EGifPutImageDesc");

    // giflib compresses rows in the order given: interlaced images get theirs
    // in the four passes of the format.
    std::vector<int> rows;
    if (frame.interlaced) {
        for (const auto& [start, step] : {std::pair{0, 8}, {4, 8}, {2, 4}, {1, 2}})
            for (int row = start; row < frame.height; row += step) rows.push_back(row);
    } else {
        for (int row = 0; row < frame.height; ++row) rows.push_back(row);
    }
    std::vector<GifPixelType> line(static_cast<std::size_t>(frame.width));
    for (const int row : rows) {
        const auto start = frame.indices.begin() + static_cast<std::ptrdiff_t>(row) * frame.width;
        std::copy(start, start + frame.width, line.begin());
        check(EGifPutLine(gif_, line.data(), frame.width), gif_, "EGifPutLine");
    }
}

void GifWriter::finish() {
    int error = 0;
    const int result = EGifCloseFile(gif_, &error);
    gif_ = nullptr;
    if (result == GIF_ERROR) throw std::runtime_error(std::string("EGifCloseFile: ") + GifErrorString(error));
    file_.close();
}

void write_gif(const std::filesystem::path& path, int width, int height, std::vector<GifColour> palette,
               const std::vector<GifFrame>& frames, int background_index) {
    GifWriter writer(path, width, height, std::move(palette), background_index);
    for (const GifFrame& frame : frames) writer.add(frame);
    writer.finish();
}

}  // namespace quorvel::testing
