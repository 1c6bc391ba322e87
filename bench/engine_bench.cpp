// Times the engine's image operations against the decoding or resizing they
// cannot avoid, and prints the ratios:
//   image_to_cursor, 6000x4000 JPEG   vs  decoding that JPEG at 1/8 scale
//   image_to_cursor, 4000x4000 PNG    vs  decoding that PNG
//   create_animated_cursor, 100 x 480x270 frames  vs  resizing those frames
// Each figure is the best of a few runs, which filters out a busy machine.

#include "engine/animated_cursor.h"
#include "formats/resample.h"
#include "app/qt_images.h"
#include "engine/image_io.h"
#include "engine/image_to_cursor.h"

#include "bench/timing.h"

#include <QGuiApplication>
#include <QImageReader>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <random>
#include <sstream>
#include <vector>

namespace fs = std::filesystem;
using namespace quorvel;

namespace {

constexpr int RUNS = 5;

using bench::Timing;

Timing best_of_runs(const std::function<void()>& work) { return bench::best_of_runs(RUNS, work); }

// A photograph stand-in: smooth gradients with fine noise, which neither
// compresses to nothing nor is pure noise.
QImage photo(int width, int height, QImage::Format format) {
    QImage image(width, height, format);
    std::mt19937 random(42);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int noise = static_cast<int>(random() % 24);
            line[x] = qRgba((x * 255 / width + noise) & 0xFF, (y * 255 / height + noise) & 0xFF,
                            ((x + y) / 16 * 37 + noise) & 0xFF, 128 + (x * y) % 128);
        }
    }
    return image;
}

void report(const char* what, Timing measured, const char* reference, Timing baseline, double target) {
    std::printf("%s vs %s (target <= %.1f)\n", what, reference, target);
    std::printf("    wall %8.1f ms / %8.1f ms   ratio %.2f\n", measured.wall_ms, baseline.wall_ms,
                measured.wall_ms / baseline.wall_ms);
    std::printf("    cpu  %8.1f ms / %8.1f ms   ratio %.2f\n", measured.cpu_ms, baseline.cpu_ms,
                measured.cpu_ms / baseline.cpu_ms);
}

// The engine's progress lines would drown the figures.
class QuietOutput {
public:
    QuietOutput() : saved_(std::cout.rdbuf(sink_.rdbuf())) {}
    ~QuietOutput() { std::cout.rdbuf(saved_); }

private:
    std::ostringstream sink_;
    std::streambuf* saved_;
};

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const fs::path folder = fs::temp_directory_path() / "quorvel-bench";
    fs::create_directories(folder);
    const fs::path jpeg = folder / "photo.jpg";
    const fs::path png = folder / "large.png";
    const fs::path cursor = folder / "out.cur";
    const fs::path animation = folder / "out.ani";
    photo(6000, 4000, QImage::Format_RGB32).save(QString::fromStdString(jpeg.string()), "JPEG", 90);
    photo(4000, 4000, QImage::Format_ARGB32).save(QString::fromStdString(png.string()), "PNG");

    const Timing jpeg_decode = best_of_runs([&] {
        QImageReader reader(QString::fromStdString(jpeg.string()));
        reader.setScaledSize(QSize(750, 500));
        if (reader.read().isNull()) std::abort();
    });
    const Timing jpeg_cursor = best_of_runs([&] {
        QuietOutput quiet;
        if (!image_to_cursor(jpeg, cursor)) std::abort();
    });
    report("image_to_cursor, 6000x4000 JPEG", jpeg_cursor, "decoding it at 1/8 scale", jpeg_decode, 1.5);

    const Timing png_decode = best_of_runs([&] {
        if (QImage(QString::fromStdString(png.string())).isNull()) std::abort();
    });
    const Timing png_cursor = best_of_runs([&] {
        QuietOutput quiet;
        if (!image_to_cursor(png, cursor)) std::abort();
    });
    report("image_to_cursor, 4000x4000 RGBA PNG", png_cursor, "decoding it", png_decode, 1.3);

    std::vector<AnimationFrame> frames;
    const RgbaImage frame = to_rgba(photo(480, 270, QImage::Format_ARGB32));
    for (int k = 0; k < 100; ++k) frames.push_back(frame);
    const Timing resizing = best_of_runs([&] {
        for (const auto& f : frames) {
            if (resize_lanczos3(std::get<RgbaImage>(f), 32, 32).empty()) std::abort();
        }
    });
    const Timing animating = best_of_runs([&] {
        QuietOutput quiet;
        if (!create_animated_cursor(frames, animation)) std::abort();
    });
    report("create_animated_cursor, 100 frames 480x270", animating, "resizing the frames", resizing, 2.0);

    fs::remove_all(folder);
    return 0;
}
