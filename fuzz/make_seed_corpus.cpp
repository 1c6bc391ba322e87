// Writes the seed corpus of the cursor reader fuzzer: one small file of each
// kind the reader knows, made by the program's own writers.
//   make_seed_corpus <folder>

#include "engine/formats/ani_writer.h"
#include "engine/formats/cur_writer.h"
#include "engine/formats/ico_writer.h"

#include <filesystem>
#include <fstream>
#include <iostream>

namespace {

quorvel::RgbaImage pattern(int width, int height) {
    quorvel::RgbaImage image(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool inside = x > width / 4 && x < width * 3 / 4 && y > height / 4 && y < height * 3 / 4;
            image.set_pixel(x, y, inside ? quorvel::Rgba{0, 128, 255, 255} : quorvel::Rgba{0, 0, 0, static_cast<std::uint8_t>(x)});
        }
    }
    return image;
}

bool write(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_seed_corpus <folder>\n";
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    const auto cur = quorvel::encode_cur(pattern(32, 32), 5, 7).bytes;
    const auto small_cur = quorvel::encode_cur(pattern(8, 8), 1, 1).bytes;
    const std::vector<quorvel::RgbaImage> sizes{pattern(16, 16), pattern(256, 256)};
    const std::vector<std::vector<std::uint8_t>> frames{small_cur, quorvel::encode_cur(pattern(8, 6), 2, 2).bytes};
    const bool ok = write(folder / "arrow.cur", cur) && write(folder / "two_sizes.ico", quorvel::encode_ico(sizes).bytes) &&
                    write(folder / "two_frames.ani", quorvel::encode_ani(frames, 6));
    if (!ok) std::cerr << "cannot write into " << folder << "\n";
    return ok ? 0 : 1;
}
