#include "formats/cursor_reader.h"
#include "engine/procedural_cursors.h"
#include "tests/engine/engine_fixture.h"
#include "tests/formats/byte_helpers.h"

#include <cmath>
#include <numbers>

using namespace quorvel;
using quorvel::testing::EngineTest;
using quorvel::testing::u32_at;

namespace {

std::vector<RgbaImage> images(const std::vector<AnimationFrame>& frames) {
    std::vector<RgbaImage> out;
    for (const auto& frame : frames) out.push_back(std::get<RgbaImage>(frame));
    return out;
}

// Lit pixels carry the colour even where their alpha is 0.
bool lit(Rgba p) { return p != Rgba{}; }

struct Summary {
    int lit = 0;
    int highest_alpha = -1;
};

Summary summarise(const RgbaImage& frame) {
    Summary s;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            if (!lit(frame.pixel(x, y))) continue;
            ++s.lit;
            s.highest_alpha = std::max<int>(s.highest_alpha, frame.pixel(x, y).a);
        }
    }
    return s;
}

}  // namespace

TEST(ProceduralCursors, MovingArcPixelCounts) {
    const auto frames = images(generate_loading_frames());
    ASSERT_EQ(frames.size(), 12u);
    const std::vector<int> lit_counts{101, 96, 96, 101, 96, 84, 54, 19, 0, 0, 0, 0};
    const std::vector<int> highest{255, 253, 253, 255, 253, 253, 255, 85, -1, -1, -1, -1};
    for (std::size_t k = 0; k < frames.size(); ++k) {
        EXPECT_EQ(frames[k].width(), 32);
        EXPECT_EQ(summarise(frames[k]).lit, lit_counts[k]) << "frame " << k + 1;
        EXPECT_EQ(summarise(frames[k]).highest_alpha, highest[k]) << "frame " << k + 1;
    }
    // Frame 1: the ten diagonal pixels at +-45 degrees are lit with alpha 0;
    // frame 7: the five at 135 degrees.
    auto invisible_diagonals = [](const RgbaImage& frame) {
        int count = 0;
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                const bool diagonal = std::abs(x - 16) == std::abs(y - 16);
                count += diagonal && lit(frame.pixel(x, y)) && frame.pixel(x, y).a == 0;
            }
        }
        return count;
    };
    EXPECT_EQ(invisible_diagonals(frames[0]), 10);
    EXPECT_EQ(invisible_diagonals(frames[6]), 5);
    EXPECT_EQ(frames[0].pixel(26, 16), (Rgba{0, 212, 255, 255}));
}

TEST(ProceduralCursors, FillingRingPixelCountsAndSaturation) {
    const auto frames = images(generate_appstarting_frames());
    ASSERT_EQ(frames.size(), 10u);
    const std::vector<int> lit_counts{227, 266, 303, 342, 384, 384, 384, 384, 384, 384};
    for (std::size_t k = 0; k < frames.size(); ++k) {
        SCOPED_TRACE(k + 1);
        EXPECT_EQ(summarise(frames[k]).lit, lit_counts[k]);
        int above_saturated = 0;
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 32; ++x) above_saturated += lit(frames[k].pixel(x, y)) && frames[k].pixel(x, y).a == 255;
        }
        EXPECT_EQ(above_saturated, 185);  // values above 255 saturate, never wrap
        for (int x = 23; x <= 29; ++x) EXPECT_EQ(frames[k].pixel(x, 16).a, 255) << x;  // angle 0
    }
    // Frame 5 fills half the circle: the seven pixels at 180 degrees get alpha 0.
    for (int x = 3; x <= 9; ++x) EXPECT_EQ(frames[4].pixel(x, 16), (Rgba{0, 212, 255, 0})) << x;
}

TEST(ProceduralCursors, DeveloperVariantsDifferOnlyInColour) {
    const std::vector<std::pair<std::vector<RgbaImage>, std::vector<RgbaImage>>> pairs{
        {images(generate_loading_frames()), images(generate_kaifaze_loading_frames())},
        {images(generate_appstarting_frames()), images(generate_kaifaze_appstarting_frames())}};
    for (const auto& [cyan, blue] : pairs) {
        ASSERT_EQ(cyan.size(), blue.size());
        for (std::size_t k = 0; k < cyan.size(); ++k) {
            for (int y = 0; y < 32; ++y) {
                for (int x = 0; x < 32; ++x) {
                    const Rgba c = cyan[k].pixel(x, y), b = blue[k].pixel(x, y);
                    ASSERT_EQ(lit(c), lit(b));
                    ASSERT_EQ(c.a, b.a);
                    if (lit(b)) {
                        ASSERT_EQ(b, (Rgba{0, 128, 255, b.a}));
                    }
                }
            }
        }
    }
}

using ProceduralCursorFiles = EngineTest;

TEST_F(ProceduralCursorFiles, FilesHoldEveryFrameAtTheirRate) {
    struct Case {
        const char* name;
        bool (*create)(const std::filesystem::path&);
        std::size_t frames;
        std::uint32_t jiffies;
        std::size_t length;
    };
    const std::vector<Case> cases{{"loading", create_loading_cursor, 12, 5, 51652},
                                  {"appstarting", create_appstarting_cursor, 10, 6, 43056},
                                  {"kaifaze loading", create_kaifaze_loading_cursor, 12, 5, 51652},
                                  {"kaifaze appstarting", create_kaifaze_appstarting_cursor, 10, 6, 43056}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = folder / (std::string(c.name) + ".ani");
        ASSERT_TRUE(c.create(path));
        const auto bytes = read_bytes(path);
        EXPECT_EQ(bytes.size(), c.length);
        const auto read = read_cursor_file(bytes);
        ASSERT_TRUE(read.ok()) << read.error;
        EXPECT_EQ(read.file.frames.size(), c.frames);
        EXPECT_EQ(read.file.rates_jiffies, std::vector<std::uint32_t>(c.frames, c.jiffies));
        EXPECT_EQ(read.file.frames[0].hot_x, 16);
        // Each frame's three lines, then the two closing ones.
        EXPECT_EQ(take_lines().size(), 3 * c.frames + 2);
    }
    EXPECT_TRUE(temporary_files().empty());
}
