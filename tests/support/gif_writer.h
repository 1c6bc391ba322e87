#pragma once

// Writes GIF files for tests and benchmarks, frame by frame, so a long
// animation never has to be held in memory.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

struct GifFileType;

namespace quorvel::testing {

struct GifColour {
    std::uint8_t r = 0, g = 0, b = 0;
};

struct GifFrame {
    int left = 0, top = 0, width = 0, height = 0;
    std::vector<std::uint8_t> indices;  // width x height palette indices, top row first
    int disposal = 0;                   // 0 unspecified, 1 keep, 2 to background, 3 to previous
    int transparent_index = -1;         // -1: none
    bool interlaced = false;
    int delay_centiseconds = 0;         // the graphic control extension's DelayTime
};

// Throws std::runtime_error when giflib refuses a step.
class GifWriter {
public:
    GifWriter(const std::filesystem::path& path, int width, int height, std::vector<GifColour> palette,
              int background_index = 0);
    ~GifWriter();
    GifWriter(const GifWriter&) = delete;
    GifWriter& operator=(const GifWriter&) = delete;

    void add(const GifFrame& frame);
    // Writes the trailer and closes the file.
    void finish();

private:
    std::ofstream file_;
    GifFileType* gif_ = nullptr;
};

// A whole GIF in one call.
void write_gif(const std::filesystem::path& path, int width, int height, std::vector<GifColour> palette,
               const std::vector<GifFrame>& frames, int background_index = 0);

}  // namespace quorvel::testing
