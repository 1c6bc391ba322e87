// Small files that announce an image of about 2^28 pixels, or one of an
// extreme shape inside that limit, read as the converters read them: each
// is shrunk while it is read, never held whole, and resampled to its output
// without anything the size of its long side times that output; or, where
// its decoder cannot help holding more, refused from its header. Each is
// read in a child process, so that its peak memory is its own.

#include "formats/bmp_decoder.h"
#include "formats/cursor_sizes.h"
#include "formats/gif_reader.h"
#include "formats/image_limits.h"
#include "formats/jpeg_decoder.h"
#include "formats/multi_size.h"
#include "formats/png.h"
#include "formats/resample.h"
#include "formats/webp_decoder.h"
#include "formats/zlib_stream.h"
#include "tests/formats/jpeg_builder.h"
#include "tests/formats/png_builder.h"
#include "tests/formats/webp_builder.h"
#include "tests/support/gif_writer.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <span>
#include <string>
#include <vector>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int CURSOR_SIDE = 32;
constexpr long ALLOWED_GROWTH_KB = 64 * 1024;

long resident_kb() {
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

// The peak resident memory of a child that runs `read`, or -1 when the read
// failed. The child may map a few gigabytes more than it has, so that a
// read that is not bounded fails soon instead of taking the machine's memory.
long peak_kb_of(const std::function<bool()>& read) {
    const pid_t child = ::fork();
    if (child == 0) {
        long pages = 0;
        std::ifstream("/proc/self/statm") >> pages;
        const rlim_t room = static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE)) + (rlim_t{2} << 30);
        const rlimit limit{room, room};
        ::setrlimit(RLIMIT_AS, &limit);
        ::_exit(read() ? 0 : 1);
    }
    int status = 0;
    rusage usage{};
    if (::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return usage.ru_maxrss;
}

void put_u16(std::vector<std::uint8_t>& out, std::uint32_t value) {
    out.insert(out.end(), {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8)});
}
void put_u32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    put_u16(out, value & 0xFFFF);
    put_u16(out, value >> 16);
}

// An RLE8 bitmap whose runs end at once: every pixel takes palette entry 0.
std::vector<std::uint8_t> run_length_ending_at_once(std::uint32_t width, std::uint32_t height) {
    std::vector<std::uint8_t> file{'B', 'M'};
    const std::uint32_t pixels_at = 14 + 40 + 256 * 4;
    for (const std::uint32_t value : {pixels_at + 2, 0u, pixels_at}) put_u32(file, value);
    for (const std::uint32_t value : {40u, width, height}) put_u32(file, value);
    put_u16(file, 1);
    put_u16(file, 8);
    for (const std::uint32_t value : {1u, 2u, 2835u, 2835u, 256u, 0u}) put_u32(file, value);  // BI_RLE8
    file.resize(file.size() + 256 * 4, 0x40);
    file.insert(file.end(), {0, 1});  // end of bitmap
    return file;
}

// A black PNG of one bit a pixel, plain or interlaced by Adam7: each pass
// is a small image of its own, its scanlines unfiltered.
std::vector<std::uint8_t> black_png(std::uint32_t width, std::uint32_t height, bool interlaced) {
    static constexpr std::uint32_t X0[] = {0, 4, 0, 2, 0, 1, 0}, Y0[] = {0, 0, 4, 0, 2, 0, 1};
    static constexpr std::uint32_t DX[] = {8, 8, 4, 4, 2, 2, 1}, DY[] = {8, 8, 8, 4, 4, 2, 2};
    std::vector<std::uint8_t> raw;
    for (int pass = 0; pass < (interlaced ? 7 : 1); ++pass) {
        const std::uint32_t x0 = interlaced ? X0[pass] : 0, y0 = interlaced ? Y0[pass] : 0;
        const std::uint32_t dx = interlaced ? DX[pass] : 1, dy = interlaced ? DY[pass] : 1;
        if (x0 >= width || y0 >= height) continue;
        const std::size_t scanline = 1 + ((width - x0 + dx - 1) / dx + 7) / 8;
        raw.resize(raw.size() + scanline * ((height - y0 + dy - 1) / dy));
    }
    return quorvel::testing::png_file({width, height, 1, 0, static_cast<std::uint8_t>(interlaced ? 1 : 0), raw});
}

std::vector<std::uint8_t> file_bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

struct Read {
    quorvel::RgbaImage image;
    std::string error;
};

// A file and how its format is read for a picture `target` pixels a side.
struct Giant {
    const char* name;
    std::vector<std::uint8_t> bytes;
    std::function<Read(std::span<const std::uint8_t>, int target)> read;
    std::string refusal{};  // what it is refused with, when its decoder would hold too much
};

}  // namespace

TEST(GiantImages, AreShrunkWhileReadNotHeldWhole) {
    using namespace quorvel;
    namespace fixtures = quorvel::testing;
    fixtures::TempFolder folder;
    fixtures::GifFrame dot{0, 0, 1, 1, {1}};
    fixtures::write_gif(folder / "screen.gif", 16384, 16384, {{0, 0, 0}, {0, 0, 255}}, {dot});
    fixtures::GifFrame strip{0, 0, 1, 65535, std::vector<std::uint8_t>(65535, 1)};
    fixtures::write_gif(folder / "strip.gif", 1, 65535, {{0, 0, 0}, {0, 0, 255}}, {strip});
    // The pixels, or the failure's text.
    const auto read_of = [](auto read, auto pixels) {
        return read ? Read{std::move(pixels(*read)), {}} : Read{{}, read.failure().text};
    };
    const auto image = [](auto& read) -> RgbaImage& { return read.image; };
    const auto bmp = [=](std::span<const std::uint8_t> data, int target) { return read_of(decode_bmp(data, target), image); };
    const auto png = [=](std::span<const std::uint8_t> data, int target) {
        const PngLimits limits{std::numeric_limits<std::int32_t>::max(), MAX_IMAGE_PIXELS};
        return read_of(decode_png(data, limits, target), image);
    };
    const auto gif = [=](std::span<const std::uint8_t> data, int target) { return read_of(read_gif_still(data, target), image); };
    const auto webp = [=](std::span<const std::uint8_t> data, int target) { return read_of(decode_webp(data, target), image); };
    const auto jpeg = [=](std::span<const std::uint8_t> data, int target) {
        return read_of(decode_jpeg(data, target), [](JpegImage& read) -> RgbaImage& { return read.pixels; });
    };
    const std::vector<Giant> giants = [&] {
        std::vector<Giant> all;
        all.push_back({"a GIF screen around one pixel", file_bytes(folder / "screen.gif"), gif});
        all.push_back({"a GIF one pixel wide", file_bytes(folder / "strip.gif"), gif});
        all.push_back({"an animated WebP canvas around a small frame",
                       fixtures::webp_animation(16384, 16384, {{RgbaImage(8, 6, {255, 0, 0, 255}), 0, 0},
                                                              {RgbaImage(8, 6, {0, 0, 255, 255}), 0, 0}}),
                       webp});
        all.push_back({"a WebP one pixel wide", fixtures::webp_still(RgbaImage(1, 16383, {0, 0, 255, 255}), true), webp});
        all.push_back({"a run-length BMP that ends at once", run_length_ending_at_once(16000, 16000), bmp});
        all.push_back({"a run-length BMP one row high", run_length_ending_at_once(std::uint32_t{1} << 28, 1), bmp});
        all.push_back({"a run-length BMP one pixel wide", run_length_ending_at_once(1, 1 << 20), bmp});
        all.push_back({"a run-length BMP four pixels wide", run_length_ending_at_once(4, 1 << 22), bmp});
        all.push_back({"a PNG one pixel wide", black_png(1, 1 << 20, false), png});
        all.push_back({"a PNG four pixels wide", black_png(4, 1 << 20, false), png});
        all.push_back({"an interlaced PNG", black_png(8192, 8192, true), png});
        // Libspng unfilters each row against the one before, a gigabyte a
        // row of this; the file is a few hundred kilobytes.
        all.push_back({"a PNG one row high", black_png(std::uint32_t{1} << 28, 1, false), png,
                       too_costly_to_decode(2 * ((std::uint64_t{1} << 25) + 1) + (std::uint64_t{4} << 28))});
        all.push_back({"a JPEG one row high", fixtures::jpeg_file({.width = 65500, .height = 1, .components = 1}), jpeg});
        all.push_back({"a progressive JPEG one pixel wide",
                       fixtures::jpeg_file({.width = 1, .height = 65500, .progressive = true}), jpeg});
        return all;
    }();
    // The decoders as the converters call them, and the sizes they make.
    const struct {
        const char* name;
        int target;
        std::function<bool(const RgbaImage&)> finish;
    } uses[] = {
        {"a cursor", CURSOR_SIDE, [](const RgbaImage& image) { return !resize_lanczos3(image, CURSOR_SIDE, CURSOR_SIDE).empty(); }},
        {"a cursor of every size", MULTI_CURSOR_SIZES.back() / 4,
         [](const RgbaImage& image) { return MultiSizeResampler().resize(image).size() == MULTI_CURSOR_SIZES.size(); }},
        {"an icon", 128, [](const RgbaImage& image) { return !resize_lanczos3(image, 128, 128).empty(); }},
    };
    for (const Giant& giant : giants) {
        for (const auto& use : uses) {
            SCOPED_TRACE(std::string(giant.name) + ", for " + use.name);
            if (!giant.refusal.empty()) {
                // Refused in the parent, where the reason can be seen.
                const auto started = std::chrono::steady_clock::now();
                EXPECT_EQ(giant.read(giant.bytes, use.target).error, giant.refusal);
                EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
                continue;
            }
            const long before = resident_kb();
            const long peak = peak_kb_of([&] {
                const Read read = giant.read(giant.bytes, use.target);
                return read.error.empty() && use.finish(read.image);
            });
            ASSERT_GE(peak, 0) << "not read";
            EXPECT_LT(peak, before + ALLOWED_GROWTH_KB);
        }
    }
}
