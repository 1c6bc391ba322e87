// Times preparing a cursor pack's preview (the archive read, every file
// checked, each kind's file read whole, the pictures the preview draws
// decoded) for zips of many copies of one large cursor: sixteen blank
// 1024 x 1024 images, 66 KB. The reference is the cursor reader decoding
// one such file whole, the least any check of it costs when every image is
// decoded; the way the preview was made before, every file decoded whole, is
// timed once beside it. "distinct" copies each differ in their hot spot, so
// no copy's decoding serves another's.
//
// pack_preview_bench [case] runs one case alone, for /usr/bin/time -v.

#include "engine/packs/pack_preview.h"
#include "formats/icon_container.h"
#include "formats/png.h"
#include "platform/files.h"
#include "tests/packs/archive_fixtures.h"
#include "tests/support/temp_folder.h"
#include "bench/timing.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace fs = std::filesystem;
using namespace quorvel;

namespace {

constexpr int RUNS = 5;
constexpr int PREVIEW_SIDE = 48;
// Names packs give their files, one for each kind.
constexpr std::array<const char*, 17> ROLE_NAMES{"Normal", "Link", "Busy", "Working", "Text", "Unavailable",
                                                 "Precision", "Handwriting", "Vert", "Horz", "Dgn1", "Dgn2",
                                                 "Move", "Alternate", "Help", "Pin", "Person"};

struct Case {
    int copies;
    bool distinct;
};
constexpr std::array<Case, 3> CASES{{{200, false}, {1000, false}, {200, true}}};

std::string large_cursor(std::uint16_t hot_spot) {
    static const std::vector<std::uint8_t> blank = encode_png(RgbaImage(1024, 1024));
    const std::vector<icon_container::Entry> images(16, {0, 0, hot_spot, hot_spot, blank});
    const auto bytes = icon_container::encode(icon_container::TYPE_CURSOR, images);
    return {bytes.begin(), bytes.end()};
}

fs::path write_pack(const fs::path& folder, const Case& c) {
    std::vector<testing::FixtureEntry> entries;
    for (int i = 0; i < c.copies; ++i) {
        const std::string name = ROLE_NAMES[static_cast<std::size_t>(i) % ROLE_NAMES.size()];
        entries.push_back({"pack/" + name + " " + std::to_string(i) + ".cur",
                           large_cursor(c.distinct ? static_cast<std::uint16_t>(i) : 0)});
    }
    const fs::path zip = folder / ("pack-" + std::to_string(c.copies) + (c.distinct ? "-distinct" : "") + ".zip");
    if (platform::write_file_atomically(zip, testing::write_archive(testing::ArchiveFormat::zip_deflate, entries))) {
        std::abort();
    }
    return zip;
}

void prepare(const fs::path& zip) {
    const auto preview = packs::prepare_pack_preview(zip, PREVIEW_SIDE);
    if (!preview || !*preview || (**preview).plan.roles.size() != ROLE_NAMES.size()) std::abort();
}

// Every file decoded whole, as each was checked before.
void decode_every_file(const fs::path& zip) {
    auto source = packs::read_pack_source(zip);
    if (!source) std::abort();
    for (const packs::PackFile& file : source->files) {
        if (!read_cursor_file(file.bytes).ok()) std::abort();
    }
}

const char* name_of(const Case& c) { return c.distinct ? "distinct" : "copies"; }

}  // namespace

int main(int argc, char** argv) {
    const testing::TempFolder folder;
    const std::string one = large_cursor(0);
    const std::vector<std::uint8_t> one_bytes(one.begin(), one.end());
    const bench::Timing reference = bench::best_of_runs(RUNS, [&] {
        if (!read_cursor_file(one_bytes).ok()) std::abort();
    });
    std::printf("one %zu-byte cursor decoded whole: %.1f ms wall, %.1f ms processor\n", one.size(),
                reference.wall_ms, reference.cpu_ms);

    const int only = argc > 1 ? std::atoi(argv[1]) : -1;
    for (std::size_t i = 0; i < CASES.size(); ++i) {
        if (only >= 0 && static_cast<std::size_t>(only) != i) continue;
        const Case& c = CASES[i];
        const fs::path zip = write_pack(folder.path(), c);
        const bench::Timing timing = bench::best_of_runs(RUNS, [&] { prepare(zip); });
        std::printf("case %zu: preview of %d %s (zip %ju KB): %.1f ms wall, %.1f ms processor, %.1f x the reference\n",
                    i, c.copies, name_of(c), static_cast<std::uintmax_t>(fs::file_size(zip) / 1024), timing.wall_ms,
                    timing.cpu_ms, timing.cpu_ms / reference.cpu_ms);
        if (i == 0 && only < 0) {
            const bench::Timing before = bench::best_of_runs(1, [&] { decode_every_file(zip); });
            std::printf("        every file decoded whole instead: %.1f ms wall, %.1f ms processor\n", before.wall_ms,
                        before.cpu_ms);
        }
    }
    return 0;
}
