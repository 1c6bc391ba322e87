// Files of a few hundred bytes that announce an image of about 2^28 pixels,
// read for a cursor: each is shrunk while it is read and never held whole.
// Each is read in a child process, so that its peak memory is its own.

#include "formats/bmp_decoder.h"
#include "formats/gif_reader.h"
#include "formats/webp_decoder.h"
#include "tests/formats/webp_builder.h"
#include "tests/support/gif_writer.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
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

// The peak resident memory of a child that runs `read`, or -1 when the read failed.
long peak_kb_of(const std::function<bool()>& read) {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(read() ? 0 : 1);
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

// An RLE8 bitmap of 16000 x 16000 whose runs end at once: every pixel takes
// palette entry 0.
std::vector<std::uint8_t> run_length_ending_at_once() {
    std::vector<std::uint8_t> file{'B', 'M'};
    const std::uint32_t pixels_at = 14 + 40 + 256 * 4;
    for (const std::uint32_t value : {pixels_at + 2, 0u, pixels_at}) put_u32(file, value);
    for (const std::uint32_t value : {40u, 16000u, 16000u}) put_u32(file, value);
    put_u16(file, 1);
    put_u16(file, 8);
    for (const std::uint32_t value : {1u, 2u, 2835u, 2835u, 256u, 0u}) put_u32(file, value);  // BI_RLE8
    file.resize(file.size() + 256 * 4, 0x40);
    file.insert(file.end(), {0, 1});  // end of bitmap
    return file;
}

}  // namespace

TEST(GiantImages, AreShrunkWhileReadNotHeldWhole) {
    quorvel::testing::TempFolder folder;
    quorvel::testing::GifFrame dot{0, 0, 1, 1, {1}};
    quorvel::testing::write_gif(folder / "screen.gif", 16384, 16384, {{0, 0, 0}, {0, 0, 255}}, {dot});
    std::ifstream in(folder / "screen.gif", std::ios::binary);
    const std::vector<std::uint8_t> gif{std::istreambuf_iterator<char>(in), {}};
    const auto webp = quorvel::testing::webp_animation(
        16384, 16384, {{quorvel::RgbaImage(8, 6, {255, 0, 0, 255}), 0, 0}, {quorvel::RgbaImage(8, 6, {0, 0, 255, 255}), 0, 0}});
    const auto bmp = run_length_ending_at_once();

    const struct {
        const char* name;
        std::function<bool()> read;
    } cases[] = {
        {"a GIF screen around one pixel", [&] { return quorvel::read_gif_still(gif, CURSOR_SIDE).ok(); }},
        {"an animated WebP canvas around a small frame", [&] { return quorvel::decode_webp(webp, CURSOR_SIDE).ok(); }},
        {"a run-length BMP that ends at once", [&] { return quorvel::decode_bmp(bmp, CURSOR_SIDE).ok(); }},
    };
    for (const auto& c : cases) {
        const long before = resident_kb();
        const long peak = peak_kb_of(c.read);
        ASSERT_GE(peak, 0) << c.name << " was not read";
        EXPECT_LT(peak, before + ALLOWED_GROWTH_KB) << c.name;
    }
}
