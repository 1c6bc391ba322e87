// Each input a fuzz target ever failed on stays here and must now be handled
// soundly: read, or refused with a reason. Every seed must be read.

#include "app/qt_images.h"
#include "fuzz/fuzz_checks.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <vector>

namespace fs = std::filesystem;
using quorvel::fuzzing::Check;

namespace {

struct Target {
    const char* name;
    Check check;
};

const Target TARGETS[] = {
    {"cursor_reader", quorvel::fuzzing::check_cursor_reader},
    {"image_decode", quorvel::fuzzing::check_image_decode},
    {"jpeg_decode", quorvel::fuzzing::check_jpeg_decode},
    {"gif_reader", quorvel::fuzzing::check_gif_reader},
    {"exif_orientation", quorvel::fuzzing::check_exif_orientation},
    {"ico_resize", quorvel::fuzzing::check_ico_resize},
    {"desktop_ini", quorvel::fuzzing::check_desktop_ini},
    {"inf_reader", quorvel::fuzzing::check_inf_reader},
    {"pack_archive", quorvel::fuzzing::check_pack_archive},
    {"xcursor_reader", quorvel::fuzzing::check_xcursor_reader},
};

void PrintTo(const Target& target, std::ostream* out) { *out << target.name; }

std::vector<std::uint8_t> contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The files of `folder`, none when it does not exist.
std::vector<fs::path> files_in(const fs::path& folder) {
    std::vector<fs::path> files;
    if (!fs::is_directory(folder)) return files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.is_regular_file()) files.push_back(entry.path());
    }
    return files;
}

class Replay : public ::testing::TestWithParam<Target> {};

}  // namespace

TEST_P(Replay, EverySeedIsRead) {
    const auto seeds = files_in(fs::path(QUORVEL_SOURCE_DIR) / "fuzz" / "corpus" / GetParam().name);
    ASSERT_FALSE(seeds.empty());
    for (const fs::path& seed : seeds) {
        const auto outcome = GetParam().check(contents(seed));
        EXPECT_TRUE(outcome.accepted) << seed;
        EXPECT_EQ(outcome.fault, "") << seed;
    }
}

TEST_P(Replay, EveryFindingIsHandledSoundly) {
    for (const fs::path& finding : files_in(fs::path(QUORVEL_SOURCE_DIR) / "tests" / "regressions" / GetParam().name)) {
        EXPECT_EQ(GetParam().check(contents(finding)).fault, "") << finding;
    }
}

INSTANTIATE_TEST_SUITE_P(FuzzTargets, Replay, ::testing::ValuesIn(TARGETS),
                         [](const auto& info) { return std::string(info.param.name); });

int main(int argc, char** argv) {
    // As the fuzz targets read: the engine's decoders, then Qt's image
    // plug-ins, which Qt finds through the application.
    QCoreApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
