// Multi-size against single-size conversion, measured side by side in one
// run: a 6000x4000 JPEG to a cursor, and a 100-frame GIF (480x270) to an
// animated cursor through the frame reader the GUI uses. Target: the
// multi-size time at most 1.6 times the single-size time.
//
// Usage: multi_size_bench [gif frames] [gif width] [gif height]

#include "cursor_tools/cursor_frames.h"
#include "engine/animated_cursor.h"
#include "engine/diagnostics.h"
#include "formats/parallel.h"
#include "engine/image_to_cursor.h"
#include "tests/support/gif_writer.h"

#include "bench/timing.h"

#include <QGuiApplication>
#include <QImage>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <random>
#include <string>

namespace fs = std::filesystem;
using namespace quorvel;

namespace {

constexpr int RUNS = 3;
constexpr double TARGET = 1.6;

using bench::Timing;

// Single and multi alternate, so a machine busy with other work slows both alike.
std::pair<Timing, Timing> race(const std::function<void(CursorSizes)>& work) {
    Timing single, multi;
    for (int run = 0; run < RUNS; ++run) {
        for (const CursorSizes sizes : {CursorSizes::single, CursorSizes::multi}) {
            bench::time_best(sizes == CursorSizes::single ? single : multi, [&] { work(sizes); });
        }
    }
    return {single, multi};
}

// Judged on the time the user waits: the sizes and frames of a multi-size
// cursor are spread over the cores, so its processor time is the sum of
// theirs. Run it under `taskset -c 0,1` for the figures of a 2-core machine.
void report(const char* what, const std::pair<Timing, Timing>& timings) {
    const auto& [single, multi] = timings;
    const double ratio = multi.wall_ms / single.wall_ms;
    std::printf("%s (target multi <= %.1f x single, on wall-clock time, %zu threads)\n", what, TARGET,
                parallel_threads());
    std::printf("    single  wall %8.1f ms   cpu %8.1f ms\n", single.wall_ms, single.cpu_ms);
    std::printf("    multi   wall %8.1f ms   cpu %8.1f ms\n", multi.wall_ms, multi.cpu_ms);
    std::printf("    ratio   wall %8.2f      cpu %8.2f     %s\n", ratio, multi.cpu_ms / single.cpu_ms,
                ratio <= TARGET ? "ok" : "MISSED");
}

// A photograph stand-in: smooth gradients with fine noise.
QImage photo(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    std::mt19937 random(42);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int noise = static_cast<int>(random() % 24);
            line[x] = qRgb((x * 255 / width + noise) & 0xFF, (y * 255 / height + noise) & 0xFF,
                           ((x + y) / 16 * 37 + noise) & 0xFF);
        }
    }
    return image;
}

// Moving rings with a little noise, over a transparent background.
void write_gif(const fs::path& path, int frames, int width, int height) {
    std::vector<testing::GifColour> palette(256);
    for (int i = 0; i < 256; ++i) {
        palette[static_cast<std::size_t>(i)] = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i),
                                                static_cast<std::uint8_t>((i * 7) & 0xff)};
    }
    testing::GifWriter writer(path, width, height, palette);
    std::uint32_t noise = 2463534242u;
    testing::GifFrame frame{0, 0, width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height), 1, 0};
    for (int f = 0; f < frames; ++f) {
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const int dx = x - width / 2 - f, dy = y - height / 2 + f / 2;
                auto index = static_cast<std::uint8_t>(1 + (((dx * dx + dy * dy) >> 8) + f) % 255);
                noise ^= noise << 13;
                noise ^= noise >> 17;
                noise ^= noise << 5;
                if ((noise & 31) == 0) index = 0;
                frame.indices[static_cast<std::size_t>(y) * width + x] = index;
            }
        }
        writer.add(frame);
    }
    writer.finish();
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const int frames = argc > 1 ? std::stoi(argv[1]) : 100;
    const int gif_width = argc > 2 ? std::stoi(argv[2]) : 480;
    const int gif_height = argc > 3 ? std::stoi(argv[3]) : 270;
    const fs::path folder = fs::temp_directory_path() / "quorvel-multi-size-bench";
    fs::create_directories(folder);
    const fs::path jpeg = folder / "photo.jpg";
    const fs::path gif = folder / "animation.gif";
    photo(6000, 4000).save(QString::fromStdString(jpeg.string()), "JPEG", 90);
    write_gif(gif, frames, gif_width, gif_height);

    report("6000x4000 JPEG to .cur", race([&](CursorSizes sizes) {
               DiagnosticCapture quiet;
               if (!image_to_cursor(jpeg, folder / "out.cur", 0, 0, sizes)) std::abort();
           }));
    const std::string gif_title = std::to_string(frames) + "-frame GIF (" + std::to_string(gif_width) + "x" +
                                  std::to_string(gif_height) + ") to .ani";
    report(gif_title.c_str(), race([&](CursorSizes sizes) {
               DiagnosticCapture quiet;
               const auto taken = cursor_tools::take_cursor_frames(gif, {}, sizes);
               if (!taken.error.empty()) std::abort();
               if (write_animated_cursor(taken.frames, folder / "out.ani", 16, 16, 100, {}, sizes) !=
                   AnimationWrite::written) {
                   std::abort();
               }
           }));
    std::printf("output sizes: %.1f KB .cur, %.1f MB .ani (multi-size)\n", fs::file_size(folder / "out.cur") / 1024.0,
                static_cast<double>(fs::file_size(folder / "out.ani")) / 1e6);
    fs::remove_all(folder);
    return 0;
}
