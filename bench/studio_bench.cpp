// The theme studio's engine against what the program already does with the
// same files, in one run, each figure the best of its runs:
//
// - opening a seventeen-role theme (every role six sizes, two of them
//   24-frame animations) into the studio's model, against the theme
//   browser's listing of it: the catalogue of the theme root and the hand
//   decoded for its thumbnail, the engine steps the browser's tile calls;
//   the tiles' decoding (every role at the tile's side) is timed beside it;
// - a hot spot set and saved on a 24-frame six-size .ani, against reading
//   that file whole with the cursor reader.
//
// studio_bench prints the figures and the ratios; run it in the Release
// build on two cores: taskset -c 0,1 build/release/bin/studio_bench

#include "bench/peak_memory.h"
#include "bench/timing.h"
#include "engine/cursor_kinds.h"
#include "engine/image_io.h"
#include "engine/input_file.h"
#include "engine/studio/theme_model.h"
#include "formats/ani_writer.h"
#include "formats/cur_writer.h"
#include "formats/cursor_sizes.h"
#include "platform/files.h"
#include "themes/theme_catalogue.h"
#include "tests/support/temp_folder.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;
using namespace quorvel;

namespace {

constexpr int RUNS = 9;
constexpr int FRAMES = 24;
constexpr int TILE_SIDE = 48;

// A picture with detail, so the PNG of 256 costs what a real one does.
RgbaImage picture(int side, int seed) {
    RgbaImage image(side, side);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const bool inside = (x - side / 2) * (x - side / 2) + (y - side / 2) * (y - side / 2) < side * side / 5;
            if (inside) image.set_pixel(x, y, {static_cast<std::uint8_t>(x * 7 + seed), static_cast<std::uint8_t>(y * 5), 90, 255});
        }
    }
    return image;
}

std::vector<std::uint8_t> six_sizes(int seed) {
    std::vector<RgbaImage> images;
    for (const int side : MULTI_CURSOR_SIZES) images.push_back(picture(side, seed));
    EncodedFile file = encode_multi_size_cur(images, 4, 4, 32);
    if (!file.ok()) std::abort();
    return std::move(file.bytes);
}

std::vector<std::uint8_t> animation(int seed) {
    std::vector<std::vector<std::uint8_t>> frames;
    for (int frame = 0; frame < FRAMES; ++frame) frames.push_back(six_sizes(seed + frame));
    return encode_ani(frames, 6u);
}

void write(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    if (platform::write_file_atomically(path, bytes)) std::abort();
}

double ratio(const bench::Timing& a, const bench::Timing& b) { return a.cpu_ms / b.cpu_ms; }

void print(const char* what, const bench::Timing& timing) {
    std::printf("  %-58s %8.2f ms wall %8.2f ms cpu\n", what, timing.wall_ms, timing.cpu_ms);
}

}  // namespace

int main() {
    testing::TempFolder folder;
    const ThemePlaces places{folder / "CursorThemes", folder / "no-developer-theme"};
    const fs::path theme = places.user_root / "Studio";
    fs::create_directories(theme);
    int seed = 0;
    for (const CursorKind& kind : CURSOR_KINDS) {
        const bool animated = kind.id == OCR_WAIT || kind.id == OCR_APPSTARTING;
        write(theme / (std::string(kind.theme_key) + (animated ? ".ani" : ".cur")), animated ? animation(seed) : six_sizes(seed));
        seed += 3;
    }
    std::uintmax_t theme_bytes = 0;
    for (const auto& entry : fs::directory_iterator(theme)) theme_bytes += entry.file_size();
    std::printf("theme: 17 roles of %zu sizes, two of %d frames, %.1f MB\n", MULTI_CURSOR_SIZES.size(), FRAMES,
                static_cast<double>(theme_bytes) / 1e6);

    const bench::Timing listing = bench::best_of_runs(RUNS, [&] {
        const ThemeCatalogue catalogue = build_theme_catalogue(places);
        const auto hand = catalogue.find("Studio")->find("hand");
        if (!decode_image(*hand).ok()) std::abort();
    });
    // The least any opening that holds a copy of every file costs.
    const bench::Timing reading_files = bench::best_of_runs(RUNS, [&] {
        std::vector<InputFile> held;
        for (const auto& entry : fs::directory_iterator(theme)) {
            held.push_back(read_input_file(entry.path()));
            if (!held.back().ok()) std::abort();
        }
    });
    const double idle_mb = bench::resident_mb();
    bench::reset_peak_memory();
    const bench::Timing opening = bench::best_of_runs(RUNS, [&] {
        RecordingSink sink;
        auto model = studio::ThemeModel::load(theme, sink);
        if (!model || !model->role(OCR_WAIT)->file) std::abort();
    });
    RecordingSink sink;
    auto model = studio::ThemeModel::load(theme, sink);
    if (!model) std::abort();
    const double open_peak_mb = bench::peak_memory_mb();
    const bench::Timing tiles = bench::best_of_runs(RUNS, [&] {
        for (const studio::ThemeRole& role : model->roles()) {
            if (!studio::decode_role_file(*role.file, {CursorPixels::shown, TILE_SIDE}).ok()) std::abort();
        }
    });
    std::printf("opening the theme (idle %.0f MB, peak while opening %.0f MB):\n", idle_mb, open_peak_mb);
    print("the browser's listing: catalogue and the hand decoded", listing);
    print("the seventeen files read and held, nothing else", reading_files);
    print("the studio's model: every role read and walked", opening);
    print("every role decoded for its tile", tiles);
    std::printf("  model / listing: %.2f (target at most 1.5); model / files held: %.2f; model and tiles / listing: %.2f\n",
                ratio(opening, listing), ratio(opening, reading_files), (opening.cpu_ms + tiles.cpu_ms) / listing.cpu_ms);

    const fs::path ani = theme / "wait.ani";
    std::ifstream in(ani, std::ios::binary);
    const std::vector<std::uint8_t> ani_bytes{std::istreambuf_iterator<char>(in), {}};
    const bench::Timing reading = bench::best_of_runs(RUNS, [&] {
        if (!read_cursor_file(ani_bytes).ok()) std::abort();
    });
    std::uint16_t next = 0;
    const bench::Timing hot_spot = bench::best_of_runs(RUNS, [&] {
        if (!model->set_hot_spot(OCR_WAIT, {static_cast<std::uint16_t>(next++ % 200), 7}).ok()) std::abort();
        if (!model->save(sink).ok()) std::abort();
    });
    std::printf("a hot spot on a %d-frame six-size .ani (%.1f MB):\n", FRAMES, static_cast<double>(ani_bytes.size()) / 1e6);
    print("reading the file whole", reading);
    print("the hot spot set and the theme saved", hot_spot);
    std::printf("  saved / read: %.2f (target at most 2)\n", ratio(hot_spot, reading));
    return 0;
}
