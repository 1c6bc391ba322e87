// Converts 100-megapixel photographs, PNG and JPEG, into cursors and prints
// the time and peak memory of each against the same conversion of a 1080p
// image of that format, measured in the same run:
//   image_to_cursor, 10000x10000  vs  image_to_cursor, 1920x1080
// The inputs are generated first; the peak is that of the conversion alone,
// above what its process held before it. Linux only, like the other benches.

#include "engine/image_to_cursor.h"
#include "bench/peak_memory.h"

#include <QGuiApplication>
#include <QImage>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace quorvel;
using namespace quorvel::bench;

namespace {

struct Measure {
    double ms = 0;
    double peak_mb = 0;  // above what was resident before
};

// A photograph stand-in: gradients with a little structure, which compress
// neither to nothing nor barely.
void write_photo(const fs::path& path, int width, int height, const char* format) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            line[x] = qRgb(x * 255 / width, y * 255 / height, ((x / 7) ^ (y / 5)) & 0xFF);
        }
    }
    if (!image.save(QString::fromStdString(path.string()), format, 90)) std::abort();
}

// Measures one conversion in this process; the engine's progress lines would
// drown the figures.
Measure measure_conversion(const fs::path& image, const fs::path& cursor) {
    std::ostringstream sink;
    std::streambuf* const shown = std::cout.rdbuf(sink.rdbuf());
    const double before = resident_mb();
    reset_peak_memory();
    const auto start = std::chrono::steady_clock::now();
    const bool converted = image_to_cursor(image, cursor);
    const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
    std::cout.rdbuf(shown);
    if (!converted) {
        std::cerr << "converting " << image << " failed:\n" << sink.str();
        std::exit(1);
    }
    return {elapsed.count(), peak_memory_mb() - before};
}

// Runs one conversion in a new run of this program, started afresh: memory
// an earlier conversion or the input generation freed but kept, or pages a
// forked child would share with its parent, cannot hide this one's peak.
Measure convert(const fs::path& image, const fs::path& cursor) {
    int channel[2];
    if (pipe(channel) != 0) std::abort();
    const pid_t child = fork();
    if (child == 0) {
        dup2(channel[1], STDOUT_FILENO);
        execl("/proc/self/exe", "large_image_bench", "--convert", image.c_str(), cursor.c_str(), nullptr);
        _exit(127);
    }
    close(channel[1]);
    Measure measured;
    int status = 0;
    const bool read_whole = read(channel[0], &measured, sizeof measured) == sizeof measured;
    waitpid(child, &status, 0);
    close(channel[0]);
    if (!read_whole || status != 0) std::exit(1);
    return measured;
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc == 4 && std::string(argv[1]) == "--convert") {
        const Measure measured = measure_conversion(argv[2], argv[3]);
        return write(STDOUT_FILENO, &measured, sizeof measured) == sizeof measured ? 0 : 1;
    }
    const fs::path folder = fs::temp_directory_path() / "quorvel-large-image-bench";
    fs::create_directories(folder);
    for (const char* format : {"PNG", "JPEG"}) {
        const fs::path small = folder / (std::string("1080p.") + format);
        const fs::path large = folder / (std::string("100mp.") + format);
        write_photo(small, 1920, 1080, format);
        write_photo(large, 10000, 10000, format);
        const Measure reference = convert(small, folder / "small.cur");
        const Measure measured = convert(large, folder / "large.cur");
        std::printf("image_to_cursor, 10000x10000 %s (%.1f MB file) vs 1920x1080\n", format,
                    static_cast<double>(fs::file_size(large)) / 1e6);
        std::printf("    time  %9.1f ms / %7.1f ms   ratio %.1f\n", measured.ms, reference.ms, measured.ms / reference.ms);
        std::printf("    peak  %9.1f MB / %7.1f MB   ratio %.1f\n", measured.peak_mb, reference.peak_mb,
                    measured.peak_mb / std::max(reference.peak_mb, 0.1));
    }
    fs::remove_all(folder);
    return 0;
}
