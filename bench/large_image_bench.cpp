// The peak memory and time of each image conversion on images of extreme
// size and shape, beside the same conversion of a 1920x1080 image of that
// format, measured in the same run:
//   a cursor (image_to_cursor), every size (image_to_cursor, multi-size),
//   an icon (as "图片转 ICO 文件" makes it), the hot-spot preview
// for 100-megapixel photographs, strips of one to four pixels across and up
// to 2^28 pixels long, interlaced PNG and progressive JPEG. The inputs are
// generated first; each conversion runs in a fresh process, and its peak is
// its own, above what that process held before it. Linux only.

#include "app/qt_images.h"
#include "bench/peak_memory.h"
#include "engine/image_io.h"
#include "engine/image_to_cursor.h"
#include "formats/box_reduction.h"
#include "formats/resample.h"
#include "icon_tools/ico_saving.h"
#include "platform/files.h"
#include "tests/formats/jpeg_builder.h"
#include "tests/formats/png_builder.h"
#include "tests/formats/webp_builder.h"
#include "tests/support/gif_writer.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace quorvel;
using namespace quorvel::bench;
using Bytes = std::vector<std::uint8_t>;

namespace {

struct Measure {
    double ms = 0;
    double peak_mb = 0;  // above what was resident before
    bool done = false;   // false when the image was refused
};

// What each conversion does with the image at `from`, writing to `to`.
const std::vector<std::pair<std::string, std::function<bool(const fs::path&, const fs::path&)>>>& conversions() {
    static const std::vector<std::pair<std::string, std::function<bool(const fs::path&, const fs::path&)>>> all{
        {"cursor", [](const fs::path& from, const fs::path& to) { return image_to_cursor(from, to); }},
        {"every size",
         [](const fs::path& from, const fs::path& to) { return image_to_cursor(from, to, 0, 0, CursorSizes::multi); }},
        {"icon",
         [](const fs::path& from, const fs::path& to) {
             const ImageResult decoded = decode_image(from, 128);
             if (!decoded.ok()) return false;
             icon_tools::save_ico_with_fallbacks(resize_lanczos3(decoded.image.pixels, 128, 128), to,
                                                 platform::write_file_atomically);
             return true;
         }},
        {"preview",
         [](const fs::path& from, const fs::path&) {
             const ImageResult decoded = decode_image(from, 200);
             if (!decoded.ok()) return false;
             const QPixmap shown = QPixmap::fromImage(to_qimage(decoded.image.pixels));
             const QSize fitted = QSize(decoded.image.size.width(), decoded.image.size.height())
                                      .scaled(200, 200, Qt::KeepAspectRatio)
                                      .expandedTo(QSize(1, 1));
             return !shown.scaled(fitted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).isNull();
         }},
    };
    return all;
}

// Measures one conversion in this process; the engine's progress lines would
// drown the figures.
Measure measure(std::size_t conversion, const fs::path& image, const fs::path& output) {
    std::ostringstream sink;
    std::streambuf* const shown = std::cout.rdbuf(sink.rdbuf());
    const double before = resident_mb();
    reset_peak_memory();
    const auto start = std::chrono::steady_clock::now();
    const bool done = conversions()[conversion].second(image, output);
    const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
    std::cout.rdbuf(shown);
    return {elapsed.count(), peak_memory_mb() - before, done};
}

// Runs one conversion in a new run of this program, started afresh: memory
// an earlier conversion or the input generation freed but kept, or pages a
// forked child would share with its parent, cannot hide this one's peak.
Measure convert(std::size_t conversion, const fs::path& image, const fs::path& output) {
    int channel[2];
    if (pipe(channel) != 0) std::abort();
    const pid_t child = fork();
    if (child == 0) {
        dup2(channel[1], STDOUT_FILENO);
        const std::string which = std::to_string(conversion);
        execl("/proc/self/exe", "large_image_bench", "--convert", which.c_str(), image.c_str(), output.c_str(), nullptr);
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

void write_bytes(const fs::path& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A photograph stand-in: gradients with a little structure, which compress
// neither to nothing nor barely.
void write_photo(const fs::path& path, int width, int height, const char* format) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) line[x] = qRgb(x * 255 / width, y * 255 / height, ((x / 7) ^ (y / 5)) & 0xFF);
    }
    if (!image.save(QString::fromStdString(path.string()), format, 90)) std::abort();
}

// An RLE8 bitmap of runs of 255 pixels, each a colour of a 256-grey palette,
// rows ended early where `every_row` is false: the rest takes entry 0.
Bytes run_length_bmp(std::uint32_t width, std::uint32_t height, bool every_row) {
    Bytes runs;
    for (std::uint32_t y = 0; every_row && y < height; ++y) {
        for (std::uint32_t x = 0; x < width; x += 255) {
            runs.insert(runs.end(), {static_cast<std::uint8_t>(std::min<std::uint32_t>(255, width - x)),
                                     static_cast<std::uint8_t>((x / 255 + y) % 256)});
        }
        runs.insert(runs.end(), {0, 0});
    }
    runs.insert(runs.end(), {0, 1});
    Bytes file{'B', 'M'};
    const auto u32 = [&](std::uint32_t v) { testing::put_le(file, v, 4); };
    const std::uint32_t pixels_at = 14 + 40 + 256 * 4;
    for (const std::uint32_t v : {pixels_at + static_cast<std::uint32_t>(runs.size()), 0u, pixels_at, 40u, width, height}) u32(v);
    testing::put_le(file, 1, 2);
    testing::put_le(file, 8, 2);
    for (const std::uint32_t v : {1u, static_cast<std::uint32_t>(runs.size()), 2835u, 2835u, 256u, 0u}) u32(v);
    for (std::uint32_t i = 0; i < 256; ++i) u32(i * 0x010101u);
    file.insert(file.end(), runs.begin(), runs.end());
    return file;
}

// A grey PNG of 8 bits, each row a gradient, unfiltered; interlaced by Adam7
// when asked, each pass a small image of its own.
Bytes grey_png(std::uint32_t width, std::uint32_t height, bool interlaced) {
    static constexpr std::uint32_t X0[] = {0, 4, 0, 2, 0, 1, 0}, Y0[] = {0, 0, 4, 0, 2, 0, 1};
    static constexpr std::uint32_t DX[] = {8, 8, 4, 4, 2, 2, 1}, DY[] = {8, 8, 8, 4, 4, 2, 2};
    Bytes raw;
    for (int pass = 0; pass < (interlaced ? 7 : 1); ++pass) {
        const std::uint32_t x0 = interlaced ? X0[pass] : 0, y0 = interlaced ? Y0[pass] : 0;
        const std::uint32_t dx = interlaced ? DX[pass] : 1, dy = interlaced ? DY[pass] : 1;
        for (std::uint32_t y = y0; x0 < width && y < height; y += dy) {
            raw.push_back(0);
            for (std::uint32_t x = x0; x < width; x += dx) raw.push_back(static_cast<std::uint8_t>((x + y) / 64));
        }
    }
    return testing::png_file({width, height, 8, 0, static_cast<std::uint8_t>(interlaced ? 1 : 0), raw});
}

// A small progressive JPEG whose frame header announces `side` x `side`:
// its decoder decides from that header alone.
Bytes announcing_jpeg(int components, int side) {
    Bytes file = testing::jpeg_file({.components = components, .progressive = true});
    for (std::size_t at = 0; at + 8 < file.size(); ++at) {
        if (file[at] == 0xFF && file[at + 1] == 0xC2) {
            file[at + 5] = file[at + 7] = static_cast<std::uint8_t>(side >> 8);
            file[at + 6] = file[at + 8] = static_cast<std::uint8_t>(side & 0xFF);
            break;
        }
    }
    return file;
}

Bytes gif_of(const fs::path& folder, int width, int height) {
    std::vector<std::uint8_t> indices(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (std::size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<std::uint8_t>((i / 97) % 2);
    testing::write_gif(folder / "made.gif", width, height, {{0, 0, 0}, {0, 0, 255}}, {{0, 0, width, height, indices}});
    std::ifstream in(folder / "made.gif", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

Bytes webp_of(int width, int height) {
    RgbaImage image(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) image.set_pixel(x, y, {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 90, 255});
    }
    return testing::webp_still(image, false);
}

struct Input {
    std::string name;
    fs::path path;
};

void print_row(const Input& input, const std::vector<Measure>& measured, const std::vector<Measure>& reference) {
    std::printf("  %-44s %7.2f MB", input.name.c_str(), static_cast<double>(fs::file_size(input.path)) / 1e6);
    for (std::size_t i = 0; i < measured.size(); ++i) {
        if (!measured[i].done) {
            std::printf(" | %-22s", "refused");
            continue;
        }
        std::printf(" | %6.1f MB %6.0f ms x%-4.1f", measured[i].peak_mb, measured[i].ms,
                    measured[i].peak_mb / std::max(reference[i].peak_mb, 0.1));
    }
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc == 5 && std::string(argv[1]) == "--convert") {
        const Measure measured = measure(std::stoul(argv[2]), argv[3], argv[4]);
        return write(STDOUT_FILENO, &measured, sizeof measured) == sizeof measured ? 0 : 1;
    }
    const fs::path folder = fs::temp_directory_path() / "quorvel-large-image-bench";
    fs::create_directories(folder);
    const auto saved = [&](const std::string& name, const Bytes& bytes) {
        write_bytes(folder / name, bytes);
        return Input{name, folder / name};
    };
    const auto photo = [&](const std::string& name, int width, int height, const char* format) {
        write_photo(folder / name, width, height, format);
        return Input{name, folder / name};
    };
    constexpr std::uint32_t LIMIT = std::uint32_t{1} << 28;
    // Each format: its 1920x1080 reference first, then the cases measured against it.
    const std::vector<std::vector<Input>> formats{
        {saved("BMP RLE 1920x1080", run_length_bmp(1920, 1080, true)),
         saved("BMP RLE 268435456x1 (64 B)", run_length_bmp(LIMIT, 1, false)),
         saved("BMP RLE 1x1048576 (64 B)", run_length_bmp(1, 1 << 20, false)),
         saved("BMP RLE 4x4194304 (64 B)", run_length_bmp(4, 1 << 22, false))},
        {photo("PNG 1920x1080", 1920, 1080, "PNG"), photo("PNG 10000x10000", 10000, 10000, "PNG"),
         saved("PNG 268435456x1", grey_png(LIMIT, 1, false)), saved("PNG 1x1048576", grey_png(1, 1 << 20, false)),
         saved("PNG 4x4194304", grey_png(4, 1 << 22, false)), saved("PNG Adam7 16384x16384", grey_png(16384, 16384, true))},
        {photo("JPEG 1920x1080", 1920, 1080, "JPEG"), photo("JPEG 10000x10000", 10000, 10000, "JPEG"),
         saved("JPEG 65500x1", testing::jpeg_file({.width = 65500, .height = 1})),
         saved("JPEG 1x65500", testing::jpeg_file({.width = 1, .height = 65500})),
         saved("JPEG 4x65500", testing::jpeg_file({.width = 4, .height = 65500}))},
        {saved("JPEG progressive 1920x1080", testing::jpeg_file({.width = 1920, .height = 1080, .progressive = true})),
         saved("JPEG progressive 4x65500", testing::jpeg_file({.width = 4, .height = 65500, .progressive = true})),
         saved("JPEG progressive 16384x16384 (header)", announcing_jpeg(3, 16384)),
         saved("JPEG progressive grey 16384x16384 (header)", announcing_jpeg(1, 16384))},
        {saved("GIF 1920x1080", gif_of(folder, 1920, 1080)), saved("GIF 65535x1", gif_of(folder, 65535, 1)),
         saved("GIF 1x65535", gif_of(folder, 1, 65535)), saved("GIF 4x65535", gif_of(folder, 4, 65535))},
        {saved("WebP 1920x1080", webp_of(1920, 1080)), saved("WebP 16383x1", webp_of(16383, 1)),
         saved("WebP 1x16383", webp_of(1, 16383)), saved("WebP 4x16383", webp_of(4, 16383))},
    };
    std::printf("  %-44s %10s", "peak above start, time, peak / 1920x1080's", "file");
    for (const auto& [name, run] : conversions()) std::printf(" | %-22s", name.c_str());
    std::printf("\n");
    for (const std::vector<Input>& inputs : formats) {
        std::vector<Measure> reference;
        for (const Input& input : inputs) {
            std::vector<Measure> measured;
            for (std::size_t c = 0; c < conversions().size(); ++c) measured.push_back(convert(c, input.path, folder / "out"));
            if (reference.empty()) reference = measured;
            print_row(input, measured, reference);
        }
    }
    fs::remove_all(folder);
    return 0;
}
