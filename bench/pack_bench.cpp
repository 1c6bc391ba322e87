// Reads cursor packs made to hurt, as the import does (the pack, then its
// plan), and prints the time and peak memory of each against an ordinary
// pack of the same form read in the same run:
//   a 2 KB zip whose install.inf names one 60 KB string 60,000 times
//       vs  the zip of an ordinary pack
//   a pack's .inf opened in a Downloads folder of 300 MB and 2,000 files
//       vs  the same .inf opened in a folder of its own
// Each read runs in a new run of this program, so that memory the input
// generation or an earlier read freed but kept cannot hide its peak. The
// target for the hostile packs, all files under 1 MB: at most 64 MB above
// what the process held before, and 2 s. Linux only, like the other benches
// that measure memory.

#include "bench/fresh_process.h"
#include "bench/peak_memory.h"
#include "engine/packs/pack_plan.h"
#include "engine/packs/pack_source.h"
#include "platform/files.h"
#include "tests/packs/archive_fixtures.h"
#include "tests/packs/pack_fixtures.h"
#include "tests/support/temp_folder.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>


namespace fs = std::filesystem;
using namespace quorvel;

namespace {

constexpr int RUNS = 5;
constexpr double TARGET_PEAK_MB = 64;
constexpr double TARGET_MS = 2000;

void write(const fs::path& file, const std::vector<std::uint8_t>& bytes) {
    fs::create_directories(file.parent_path());
    if (platform::write_file_atomically(file, bytes)) std::abort();
}

// An ordinary pack's .inf: three roles, through [Strings].
std::string ordinary_inf() {
    return "[Version]\r\nsignature=\"$CHICAGO$\"\r\n[DefaultInstall]\r\nAddReg=Wreg\r\n[Wreg]\r\n"
           "HKCU,\"Control Panel\\Cursors\",Arrow,0x00020000,\"%10%\\%dir%\\Normal.cur\"\r\n"
           "HKCU,\"Control Panel\\Cursors\",Hand,0x00020000,\"%10%\\%dir%\\Link.cur\"\r\n"
           "HKCU,\"Control Panel\\Cursors\",Wait,0x00020000,\"%10%\\%dir%\\Busy.ani\"\r\n"
           "[Strings]\r\ndir=\"Cursors\\Blue\"\r\nSCHEME_NAME=\"Blue\"\r\n";
}

std::vector<testing::FixtureEntry> ordinary_files(std::string inf) {
    const auto text = [](const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); };
    return {{"install.inf", std::move(inf)},
            {"Normal.cur", text(testing::cur_bytes(1))},
            {"Link.cur", text(testing::cur_bytes(2))},
            {"Busy.ani", text(testing::ani_bytes())}};
}

// One 60 KB string put into 60,000 fields of one registry line.
std::string amplifying_inf() {
    std::string inf = "[Strings]\r\ns=\"" + std::string(60000, 's') + "\"\r\n[R]\r\nHKCU,\"Control Panel\\Cursors\",Arrow,0";
    for (int i = 0; i < 60000; ++i) inf += ",%s%";
    return inf + "\r\n";
}

void write_folder_pack(const fs::path& folder) {
    for (const auto& file : ordinary_files(ordinary_inf())) {
        write(folder / file.name, std::vector<std::uint8_t>(file.data.begin(), file.data.end()));
    }
}

// What a Downloads folder holds beside the pack: large downloads (sparse, so
// the bench costs no disk) and many small files.
void write_downloads(const fs::path& folder) {
    write_folder_pack(folder);
    for (int i = 0; i < 30; ++i) {
        const fs::path large = folder / ("video " + std::to_string(i) + ".mp4");
        write(large, {});
        fs::resize_file(large, 10u << 20);
    }
    for (int i = 0; i < 2000; ++i) write(folder / "photos" / ("IMG_" + std::to_string(i) + ".jpg"), std::vector<std::uint8_t>(64, 1));
    for (int i = 0; i < 2000 - 30; ++i) write(folder / ("note " + std::to_string(i) + ".txt"), {'n'});
}

// In the child: reads the pack and its plan, then prints "<ms> <peak MB>".
int read_once(const fs::path& source) {
    const double before = bench::resident_mb();
    bench::reset_peak_memory();
    const auto start = std::chrono::steady_clock::now();
    auto pack = packs::read_pack_source(source);
    if (pack) packs::plan_pack(*pack);
    const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
    std::printf("%f %f\n", elapsed.count(), bench::peak_memory_mb() - before);
    return 0;
}

bench::Measure measure(const fs::path& source) { return bench::measure_in_fresh_process("--read", source.string(), RUNS); }

void report(const char* name, const bench::Measure& hostile, const char* reference_name, const bench::Measure& reference) {
    const bool met = hostile.peak_mb <= TARGET_PEAK_MB && hostile.ms <= TARGET_MS;
    std::printf("%-40s %8.1f ms %7.1f MB | %-28s %8.1f ms %7.1f MB | %.1f times the time (target <= %.0f MB, %.0f ms) %s\n",
                name, hostile.ms, hostile.peak_mb, reference_name, reference.ms, reference.peak_mb,
                hostile.ms / std::max(reference.ms, 0.001), TARGET_PEAK_MB, TARGET_MS, met ? "ok" : "MISSED");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--read") return read_once(argv[2]);

    testing::TempFolder root;
    write(root / "amplifying.zip", testing::write_archive(testing::ArchiveFormat::zip_deflate, ordinary_files(amplifying_inf())));
    write(root / "ordinary.zip", testing::write_archive(testing::ArchiveFormat::zip_deflate, ordinary_files(ordinary_inf())));
    write_downloads(root / "Downloads");
    write_folder_pack(root / "Blue");

    std::printf("amplifying zip: %ju bytes\n", static_cast<std::uintmax_t>(fs::file_size(root / "amplifying.zip")));
    report("install.inf naming 60 KB 60,000 times", measure(root / "amplifying.zip"), "an ordinary pack's zip",
           measure(root / "ordinary.zip"));
    report(".inf opened in a 300 MB Downloads folder", measure(root / "Downloads" / "install.inf"),
           "the .inf in its own folder", measure(root / "Blue" / "install.inf"));
    return 0;
}
