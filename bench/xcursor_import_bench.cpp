// Imports Debian's Adwaita cursor theme (adwaita-icon-theme) as the window
// does, from its installed folder: the theme read, every cursor a kind takes
// turned into a Windows cursor at every size it has, the plan and the new
// theme folder written. Printed beside the time of reading the same Xcursor
// files alone (each file read and decoded, nothing converted), and with the
// import's peak memory. Target on 2 cores (taskset -c 0,1, Release build):
// under 3 s and under 256 MB. Each measurement runs in a new run of this
// program.

#include "bench/fresh_process.h"
#include "bench/peak_memory.h"
#include "engine/input_file.h"
#include "engine/packs/pack_import.h"
#include "engine/packs/pack_plan.h"
#include "engine/packs/pack_source.h"
#include "formats/xcursor_reader.h"
#include "tests/support/temp_folder.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;
using namespace quorvel;

namespace {

constexpr int RUNS = 5;
constexpr double TARGET_MS = 3000;
constexpr double TARGET_PEAK_MB = 256;
const fs::path ADWAITA = "/usr/share/icons/Adwaita";

template <typename Work>
int timed(Work&& work) {
    const double before = bench::resident_mb();
    bench::reset_peak_memory();
    const auto start = std::chrono::steady_clock::now();
    if (!work()) return 1;
    const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
    std::printf("%f %f\n", elapsed.count(), bench::peak_memory_mb() - before);
    return 0;
}

bool import_theme(const fs::path& theme) {
    testing::TempFolder root;
    auto pack = packs::read_pack_source(theme);
    if (!pack || !pack->xcursor) return false;
    const auto plan = packs::plan_pack(*pack);
    return static_cast<bool>(packs::import_pack(*pack, plan, root.path()));
}

// Every Xcursor file of the theme's cursors/ (no link), read and decoded.
bool read_files(const fs::path& theme) {
    std::size_t images = 0;
    for (const auto& entry : fs::directory_iterator(theme / "cursors")) {
        if (!entry.is_regular_file() || entry.is_symlink()) continue;
        const InputFile input = read_input_file(entry.path());
        if (!input) continue;
        const auto read = read_xcursor_file(*input);
        if (read) images += read->images.size();
    }
    return images > 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--import") return timed([&] { return import_theme(argv[2]); });
    if (argc == 3 && std::string(argv[1]) == "--read") return timed([&] { return read_files(argv[2]); });
    if (!fs::is_directory(ADWAITA / "cursors")) {
        std::printf("%s/cursors is not there: install adwaita-icon-theme\n", ADWAITA.c_str());
        return 1;
    }
    const auto imported = bench::measure_in_fresh_process("--import", ADWAITA.string(), RUNS);
    const auto read = bench::measure_in_fresh_process("--read", ADWAITA.string(), RUNS);
    const bool met = imported.ms <= TARGET_MS && imported.peak_mb <= TARGET_PEAK_MB;
    std::printf("Adwaita imported %8.1f ms %7.1f MB | its Xcursor files read alone %8.1f ms %7.1f MB | "
                "%.1f times the time (target <= %.0f ms, %.0f MB) %s\n",
                imported.ms, imported.peak_mb, read.ms, read.peak_mb, imported.ms / std::max(read.ms, 0.001), TARGET_MS,
                TARGET_PEAK_MB, met ? "ok" : "MISSED");
    return 0;
}
