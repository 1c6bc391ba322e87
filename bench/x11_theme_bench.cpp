// Writes the Xcursor theme of a scheme, which applying a theme on X11 does,
// and prints its time against reading the same cursor files, which it
// cannot avoid, measured in the same run:
//   17 multi-size cursors (32 to 256 pixels)
//   one animated cursor of 100 frames at 32 pixels
//   one animated cursor of 100 frames at 32 to 256 pixels
// The theme goes to a folder of its own (XCURSOR_PATH); no display is needed.
// Then, on a virtual X server of its own with a home of its own, applying a
// pack of the shape big packs have (17 roles, six sizes from 32 to 256, two
// animations of a few frames), as the theme browser applies it on X11,
// against one reload of the same scheme as the console makes it, the work
// that must be done once, at each pointer size.
// Then the same pack exported as an Xcursor theme (.tar.gz), from reading
// its theme folder to the archive in place, against the X11 backend writing
// the theme of the same files, with the peak memory of each.
// Each figure is the best of a few runs, which filters out a busy machine.

#include "formats/ani_writer.h"
#include "formats/cursor_reader.h"
#include "formats/icon_container.h"
#include "formats/xcursor_names.h"
#include "platform/x11/desktop.h"
#include "platform/x11/theme.h"
#include "engine/cursor_kinds.h"
#include "engine/cursor_scheme.h"
#include "engine/diagnostics.h"
#include "engine/named_scheme.h"
#include "engine/pointer_size.h"
#include "engine/system_cursors.h"
#include "engine/packs/theme_export.h"
#include "tests/platform/x11/xvfb.h"

#include "bench/peak_memory.h"
#include "bench/timing.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

namespace fs = std::filesystem;
using namespace quorvel;

namespace {

constexpr int RUNS = 5;
constexpr int MULTI_SIZES[] = {32, 48, 64, 96, 128, 256};

using bench::Timing;

Timing best_of_runs(const std::function<void()>& work) { return bench::best_of_runs(RUNS, work); }

// A pointer-like drawing with soft edges, a little different for each seed.
RgbaImage drawing(int side, int seed) {
    RgbaImage image(side, side);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const bool inside = x <= y && x + y / 2 < side;
            image.set_pixel(x, y, {static_cast<std::uint8_t>(x * 255 / side), static_cast<std::uint8_t>((seed * 37) & 0xff),
                                   static_cast<std::uint8_t>(y * 255 / side), static_cast<std::uint8_t>(inside ? 255 : (x + y) % 3)});
        }
    }
    return image;
}

std::vector<std::uint8_t> cursor_file(const std::vector<int>& sides, int seed) {
    std::vector<icon_container::Entry> entries;
    for (const int side : sides) {
        entries.push_back({side, side, static_cast<std::uint16_t>(side / 8), static_cast<std::uint16_t>(side / 8),
                           icon_container::encode_dib(drawing(side, seed))});
    }
    return icon_container::encode(icon_container::TYPE_CURSOR, entries);
}

fs::path write(const fs::path& file, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                 static_cast<std::streamsize>(bytes.size()));
    return file;
}

fs::path animation(const fs::path& file, const std::vector<int>& sides) {
    std::vector<std::vector<std::uint8_t>> frames;
    for (int frame = 0; frame < 100; ++frame) frames.push_back(cursor_file(sides, frame));
    return write(file, encode_ani(frames, 3));
}

void measure(const char* what, const std::vector<platform::x11::ThemeCursor>& cursors) {
    const Timing reading = best_of_runs([&] {
        for (const auto& cursor : cursors) {
            std::ifstream in(cursor.file, std::ios::binary);
            const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
            if (!read_cursor_file(bytes).ok()) std::abort();
        }
    });
    // Each run without the theme before it, which would lend it every
    // cursor unchanged.
    Timing writing;
    for (int run = 0; run < RUNS; ++run) {
        if (platform::x11::remove_theme()) std::abort();
        bench::time_best(writing, [&] {
            if (platform::x11::install_theme(cursors, std::nullopt)) std::abort();
        });
    }
    std::printf("theme of %s vs reading its files\n", what);
    std::printf("    wall %8.1f ms / %8.1f ms   ratio %.1f\n", writing.wall_ms, reading.wall_ms,
                writing.wall_ms / reading.wall_ms);
    std::printf("    cpu  %8.1f ms / %8.1f ms   ratio %.1f\n", writing.cpu_ms, reading.cpu_ms,
                writing.cpu_ms / reading.cpu_ms);
}

// The pack's files: every kind a multi-size cursor, the two busy kinds
// animations of four frames at the six sizes.
std::vector<platform::SchemeCursor> pack(const fs::path& folder) {
    std::vector<platform::SchemeCursor> cursors;
    const std::vector<int> sizes(std::begin(MULTI_SIZES), std::end(MULTI_SIZES));
    for (const CursorKind& kind : CURSOR_KINDS) {
        const fs::path file = folder / (std::string(kind.registry_value) + ".cur");
        if (kind.id == OCR_WAIT || kind.id == OCR_APPSTARTING) {
            std::vector<std::vector<std::uint8_t>> frames;
            for (int frame = 0; frame < 4; ++frame) frames.push_back(cursor_file(sizes, frame));
            write(file, encode_ani(frames, 6));
        } else {
            write(file, cursor_file(sizes, static_cast<int>(kind.id)));
        }
        cursors.push_back({kind.id, file, {}});
    }
    return cursors;
}

// The pack as a theme folder, each file named by its kind's theme key.
std::vector<platform::x11::ThemeCursor> theme_folder(const std::vector<platform::SchemeCursor>& cursors,
                                                     const fs::path& folder) {
    fs::create_directories(folder);
    std::vector<platform::x11::ThemeCursor> theme;
    for (const auto& cursor : cursors) {
        const auto kind = std::find_if(CURSOR_KINDS.begin(), CURSOR_KINDS.end(),
                                       [&](const CursorKind& k) { return k.id == cursor.id; });
        const fs::path file = folder / (std::string(kind->theme_key) + ".cur");
        fs::copy_file(cursor.file, file, fs::copy_options::overwrite_existing);
        theme.push_back({cursor.id, file});
    }
    return theme;
}

void measure_export(const fs::path& folder) {
    const auto theme = theme_folder(pack(folder), folder / "Big Pack");
    // Peaks as the whole process's and as what each adds to what the
    // process held before it.
    double writing_peak = 0, exporting_peak = 0, writing_added = 0, exporting_added = 0;
    Timing writing, exporting;
    for (int run = 0; run < RUNS; ++run) {
        if (platform::x11::remove_theme()) std::abort();
        double before = bench::resident_mb();
        bench::reset_peak_memory();
        bench::time_best(writing, [&] {
            if (platform::x11::install_theme(theme, std::nullopt)) std::abort();
        });
        writing_peak = std::max(writing_peak, bench::peak_memory_mb());
        writing_added = std::max(writing_added, bench::peak_memory_mb() - before);
        before = bench::resident_mb();
        bench::reset_peak_memory();
        bench::time_best(exporting, [&] {
            const auto read = packs::read_theme_folder(folder / "Big Pack");
            RecordingSink lines;
            if (!read || !packs::export_theme(*read, packs::ExportFormat::xcursor_theme, folder / "big.tar.gz", lines)) {
                std::abort();
            }
        });
        exporting_peak = std::max(exporting_peak, bench::peak_memory_mb());
        exporting_added = std::max(exporting_added, bench::peak_memory_mb() - before);
    }
    std::printf("exporting the pack as an Xcursor theme vs the X11 backend writing its theme\n");
    std::printf("    wall %8.1f ms / %8.1f ms   ratio %.2f\n", exporting.wall_ms, writing.wall_ms,
                exporting.wall_ms / writing.wall_ms);
    std::printf("    cpu  %8.1f ms / %8.1f ms   ratio %.2f\n", exporting.cpu_ms, writing.cpu_ms,
                exporting.cpu_ms / writing.cpu_ms);
    std::printf("    peak memory %.1f MB / %.1f MB (%.1f MB / %.1f MB above the start), archive %.1f MB\n",
                exporting_peak, writing_peak, exporting_added, writing_added,
                static_cast<double>(fs::file_size(folder / "big.tar.gz")) / (1 << 20));
}

// Applying the pack as the theme browser does from its button on, without
// its dialogs: its cursors made ahead, the user's own scheme kept, every
// kind stored, the named scheme saved, one reload.
void apply_pack(const std::vector<platform::SchemeCursor>& cursors) {
    if (platform::os().prepare_reload(cursors, [](std::size_t, std::size_t) { return true; }) !=
        platform::Prepared::done) {
        std::abort();
    }
    if (!keep_original_cursor_scheme()) std::abort();
    std::vector<KindCursor> kinds;
    std::set<std::uint32_t> ids;
    for (const auto& cursor : cursors) {
        kinds.push_back({cursor.file, cursor.id});
        ids.insert(cursor.id);
    }
    RecordingSink lines;
    for (const auto& stored : store_permanent_cursors(kinds, lines)) {
        if (!stored) std::abort();
    }
    if (!save_named_scheme("Big Pack", ids, false)) std::abort();
    if (!reload_system_cursors_reporting("", "")) std::abort();
}

// The best times of applying the pack and of one reload of its scheme, the
// console's, taken in turns so that a busy moment of the machine falls on
// both alike. Each run starts without the theme, so nothing made before is
// taken, from the same files, read before and so in memory for both.
std::pair<Timing, Timing> apply_against_reload(const std::vector<platform::SchemeCursor>& cursors) {
    Timing applying, reloading;
    for (int run = 0; run < RUNS; ++run) {
        if (!restore_permanent_cursor()) std::abort();
        bench::time_best(applying, [&] { apply_pack(cursors); });
        if (!restore_permanent_cursor()) std::abort();
        for (const auto& cursor : cursors) {
            if (!store_permanent_cursor(cursor.file, cursor.id)) std::abort();
        }
        bench::time_best(reloading, [] {
            if (!restore_system_cursor()) std::abort();
        });
    }
    return {applying, reloading};
}

void measure_pack(const fs::path& folder) {
    const quorvel::testing::Xvfb server("640x480x24");
    if (server.name().empty()) std::abort();
    for (const char* place : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME"}) {
        ::setenv(place, (folder / "home").c_str(), 1);
    }
    for (const char* unset : {"XCURSOR_PATH", "XCURSOR_SIZE", "XCURSOR_THEME", "XDG_CURRENT_DESKTOP"}) ::unsetenv(unset);
    ::setenv("GSETTINGS_BACKEND", "memory", 1);
    auto desktop = platform::open_desktop_backend(server.name());
    if (!desktop) std::abort();
    const platform::ScopedOverride use(*desktop);
    const auto cursors = pack(folder);

    std::printf("applying a pack of 17 multi-size cursors and two animations vs one reload of its scheme\n");
    std::printf("    size      apply ms   reload ms   ratio (wall)   ratio (cpu)\n");
    for (const std::uint32_t size : {24u, 32u, 48u, 64u, 96u, 128u, 256u}) {
        Timing applying, reloading;
        {
            const DiagnosticCapture quiet;
            if (!store_pointer_size(size)) std::abort();
            std::tie(applying, reloading) = apply_against_reload(cursors);
        }
        std::printf("    %4u  %12.1f %11.1f %14.2f %13.2f\n", size, applying.wall_ms, reloading.wall_ms,
                    applying.wall_ms / reloading.wall_ms, applying.cpu_ms / reloading.cpu_ms);
    }
}

}  // namespace

int main() {
    const fs::path folder = fs::temp_directory_path() / "quorvel-x11-theme-bench";
    fs::remove_all(folder);
    fs::create_directories(folder / "icons");
    ::setenv("XCURSOR_PATH", (folder / "icons").c_str(), 1);

    std::vector<platform::x11::ThemeCursor> scheme;
    for (std::size_t kind = 0; kind < X_CURSOR_NAMES.size(); ++kind) {
        const fs::path file = folder / ("kind" + std::to_string(kind) + ".cur");
        write(file, cursor_file({std::begin(MULTI_SIZES), std::end(MULTI_SIZES)}, static_cast<int>(kind)));
        scheme.push_back({X_CURSOR_NAMES[kind].id, file});
    }
    measure("17 multi-size cursors", scheme);
    const std::uint32_t wait = X_CURSOR_NAMES[4].id;
    measure("a 100-frame animation at 32", {{wait, animation(folder / "single.ani", {32})}});
    measure("a 100-frame multi-size animation",
            {{wait, animation(folder / "multi.ani", {std::begin(MULTI_SIZES), std::end(MULTI_SIZES)})}});
    measure_export(folder);
    measure_pack(folder);
    fs::remove_all(folder);
    return 0;
}
