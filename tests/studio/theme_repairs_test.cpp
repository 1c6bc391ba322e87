// The repairs of a role's file: the hot spots aligned to the largest
// image's, and the missing sizes made from it, the images already there kept
// byte for byte.

#include "engine/studio/theme_repairs.h"
#include "engine/theme_checks.h"
#include "engine/cursor_kinds.h"
#include "formats/cursor_layout.h"
#include "formats/cursor_reader.h"
#include "formats/resample.h"
#include "tests/studio/cursor_fixtures.h"

#include <gtest/gtest.h>

namespace quorvel::studio {
namespace {

using testing::ani_of;
using testing::cur_of;
using testing::cursor_picture;
using testing::EntrySpec;

// Each image's stored bytes, by its sides, in directory order.
std::vector<std::pair<std::pair<int, int>, std::vector<std::uint8_t>>> stored_images(std::span<const std::uint8_t> file,
                                                                                       const CursorIconLayout& icon) {
    // Each image's bytes are copied out of the file, so two lists from different files can be
    // compared by value wherever the images lie in either one.
    std::vector<std::pair<std::pair<int, int>, std::vector<std::uint8_t>>> images;
    for (const CursorEntryLayout& entry : icon.entries) {
        const auto data = file.subspan(entry.image_offset, entry.image_size);
        images.push_back({{entry.width, entry.height}, {data.begin(), data.end()}});
    }
    return images;
}

// Each hot spot is replaced by the largest image's, scaled by the ratio of the sides and rounded
// to the nearest pixel, whatever it was before. From (20, 9) at 64, the 32 gets (10, 4.5),
// expected as (10, 5), and the 16 gets (5, 2.25), expected as (5, 2).
TEST(ThemeRepairs, AligningGivesEverySizeTheLargestImagesHotSpot) {
    const auto before = cur_of({{32, 32, 1, 1}, {64, 64, 20, 9}, {16, 16, 15, 15}});
    const auto after = align_hot_spots(before);
    ASSERT_TRUE(after.ok()) << after.failure().text;
    const CursorReadResult read = read_cursor_file(*after);
    ASSERT_TRUE(read.ok());
    const std::vector<std::pair<int, int>> expected{{10, 5}, {20, 9}, {5, 2}};
    // Frames are matched by position, so this also holds the repair to the order of the directory
    // it was given: 32, 64, 16.
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const std::pair<int, int> hot_spot{read.file.frames[i].hot_x, read.file.frames[i].hot_y};
        EXPECT_EQ(hot_spot, expected[i]) << i;
    }
    // What is left is the 48 missing between its 32 and 64.
    const auto problems = check_cursor_file(OCR_NORMAL, *after);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems.front().kind, ProblemKind::missing_sizes);
    // Aligning may change bytes but not add or remove them, since no image is made here.
    EXPECT_EQ(after->size(), before.size());
}

TEST(ThemeRepairs, MissingSizesAreMadeFromTheLargestImageAndTheOthersKeptByteForByte) {
    const struct {
        const char* name;
        std::vector<EntrySpec> entries;
        std::vector<std::pair<int, int>> sides;  // after, in order
    } cases[] = {
        {"one PNG of 256", {{256, 256, 200, 40}}, {{32, 32}, {48, 48}, {64, 64}, {96, 96}, {128, 128}, {256, 256}}},
        {"a gap between two", {{64, 64, 10, 10}, {32, 32, 5, 5}}, {{32, 32}, {48, 48}, {64, 64}}},
        {"one of 48", {{48, 48, 47, 0}}, {{32, 32}, {48, 48}}},
        {"wider than tall", {{128, 64, 100, 60}}, {{32, 16}, {48, 24}, {64, 32}, {96, 48}, {128, 64}}},
        {"an odd size kept among the made ones", {{40, 40, 20, 20}, {100, 100, 50, 50}},
         {{32, 32}, {40, 40}, {48, 48}, {64, 64}, {96, 96}, {100, 100}}},
    };
    // The cases share one rule: sizes come from 32, 48, 64, 96, 128 and 256, none above the
    // largest image, and the result runs from narrow to wide even where the input did not, as in
    // the gap case, which starts with its 64. The height follows the largest image's shape: 128 by
    // 64 gives 48 by 24.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto before = cur_of(c.entries);
        const auto after = add_missing_sizes(before);
        ASSERT_TRUE(after.ok()) << after.failure().text;
        const auto old_layout = cursor_layout(before);
        const auto new_layout = cursor_layout(*after);
        ASSERT_TRUE(new_layout.ok()) << new_layout.failure().text;
        const auto old_images = stored_images(before, old_layout->icons.front());
        const auto new_images = stored_images(*after, new_layout->icons.front());
        std::vector<std::pair<int, int>> sides;
        for (const auto& image : new_images) sides.push_back(image.first);
        EXPECT_EQ(sides, c.sides);
        // Old images are looked for anywhere in the new file, because sorting and insertion may
        // move them. The comparison covers the sides and the stored bytes, so an image decoded and
        // encoded again with other bytes would fail.
        for (const auto& old : old_images) EXPECT_NE(std::find(new_images.begin(), new_images.end(), old), new_images.end());

        // The made sizes: the largest image resampled by the project's Lanczos,
        // with its hot spot scaled; nothing left for the checks to find but
        // a largest image below 64.
        const CursorReadResult read = read_cursor_file(*after);
        ASSERT_TRUE(read.ok()) << read.error;
        // Comparing widths is enough to pick the source, as no case has two images of the same
        // width.
        const EntrySpec& largest = *std::max_element(c.entries.begin(), c.entries.end(),
                                                     [](const auto& a, const auto& b) { return a.width < b.width; });
        const RgbaImage source = cursor_picture(largest.width, largest.height);
        for (const CursorFrame& frame : read.file.frames) {
            // A frame counts as made when no input entry has its width, so the 40 and the 100 of
            // the last case are passed over here and covered by the byte comparison above.
            const bool made = std::none_of(c.entries.begin(), c.entries.end(),
                                           [&](const EntrySpec& e) { return e.width == frame.image.width(); });
            if (!made) continue;
            EXPECT_EQ(frame.image, resize_lanczos3(source, frame.image.width(), frame.image.height())) << frame.image.width();
        }
        // Only the case with a largest image of 48 has reason to reach this loop's body, the
        // others having an image of 64 or more.
        for (const ThemeProblem& problem : check_cursor_file(OCR_NORMAL, *after)) {
            EXPECT_EQ(problem.kind, ProblemKind::no_large_image) << problem.message;
        }
    }
}

// The byte comparison at the end starts at 8 because bytes 4 to 7 hold the RIFF size, which grows
// with the added images. It stops at 76: 12 bytes of RIFF header, 44 of the anih chunk and 20 of a
// rate chunk with three entries.
TEST(ThemeRepairs, AnAnimationGetsTheSizesInEveryFrameAndKeepsItsTiming) {
    const auto before = ani_of({{{64, 64, 30, 2}}, {{64, 64, 30, 2}}, {{64, 64, 30, 2}}}, 9);
    const auto after = add_missing_sizes(before);
    ASSERT_TRUE(after.ok()) << after.failure().text;
    const CursorReadResult read = read_cursor_file(*after);
    ASSERT_TRUE(read.ok()) << read.error;
    ASSERT_EQ(read.file.frame_sizes.size(), 3u);
    for (const auto& frame : read.file.frame_sizes) {
        // A frame without exactly three sizes ends the test here, before the indexing below could
        // run past its end.
        ASSERT_EQ(frame.size(), 3u);
        EXPECT_EQ(frame[0].image.width(), 32);
        // The hot spot is scaled in animations too: 30 * 32 / 64 = 15.
        EXPECT_EQ(frame[0].hot_x, 15);
        EXPECT_EQ(frame[1].image.width(), 48);
        EXPECT_EQ(frame[2].image.width(), 64);
    }
    EXPECT_EQ(read.file.rates_jiffies, (std::vector<std::uint32_t>{9, 9, 9}));
    // The header and the rate table, ahead of the frames, are the same bytes.
    EXPECT_TRUE(std::equal(before.begin() + 8, before.begin() + 76, after->begin() + 8));
    EXPECT_TRUE(check_cursor_file(OCR_WAIT, *after).empty());
}

TEST(ThemeRepairs, AFileWithNothingToAddOrNoCursorIsRefusedWithTheKind) {
    // Cut to 100 bytes below, this file still has its whole directory, 22 bytes for one entry, but
    // not all of its image data.
    const auto whole = cur_of({{64, 64, 0, 0}});
    const struct {
        const char* name;
        std::vector<std::uint8_t> file;
        FailureKind kind;
    } cases[] = {
        {"only the smallest size", cur_of({{32, 32, 0, 0}}), FailureKind::unsupported},
        {"every size below the largest", cur_of({{32, 32, 0, 0}, {48, 48, 0, 0}, {64, 64, 0, 0}}), FailureKind::unsupported},
        {"smaller than every size", cur_of({{16, 16, 0, 0}}), FailureKind::unsupported},
        {"cut short", std::vector<std::uint8_t>(whole.begin(), whole.begin() + 100), FailureKind::cut_short},
    };
    // Sizes are only made downwards: a 32 has none below it, and a 16 would have to be enlarged.
    // Both are refused as unsupported, like the file that already has every size up to its 64, so
    // a caller gets a failure and not an unchanged copy.
    for (const auto& c : cases) {
        const auto result = add_missing_sizes(c.file);
        ASSERT_FALSE(result.ok()) << c.name;
        EXPECT_EQ(result.failure().kind, c.kind) << c.name;
    }
}

}  // namespace
}  // namespace quorvel::studio
