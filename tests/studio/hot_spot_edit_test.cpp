// A hot spot set on every size and frame: the hot-spot fields change, as
// the multi-size writer scales them, and no other byte of the file does.

#include "engine/studio/hot_spot_edit.h"
#include "formats/cursor_reader.h"
#include "tests/studio/cursor_fixtures.h"

#include <gtest/gtest.h>

#include <set>

namespace quorvel::studio {
namespace {

using testing::ani_of;
using testing::cur_of;
using testing::EntrySpec;

constexpr std::size_t ICONDIR_SIZE = 6;
constexpr std::size_t ICONDIRENTRY_SIZE = 16;
// RIFF header, "anih" chunk, "rate" chunk header, LIST header and "fram".
constexpr std::size_t ANI_FIXED_BYTES = 12 + 8 + 36 + 8 + 8 + 4;

// The offsets of every hot-spot byte, worked out from the writers' layout
// rather than by the code under test: in a .cur the directory's entries, in
// an .ani those of each "icon" chunk in turn.
std::set<std::size_t> hot_spot_bytes(const std::vector<std::vector<EntrySpec>>& frames, bool animated) {
    std::set<std::size_t> offsets;
    std::size_t icon_at = animated ? ANI_FIXED_BYTES + 4 * frames.size() : 0;
    for (const auto& frame : frames) {
        if (animated) icon_at += 8;  // the chunk's header
        for (std::size_t i = 0; i < frame.size(); ++i) {
            for (std::size_t b = 4; b < 8; ++b) offsets.insert(icon_at + ICONDIR_SIZE + i * ICONDIRENTRY_SIZE + b);
        }
        const std::size_t size = cur_of(frame).size();
        icon_at += size + (size & 1);
    }
    return offsets;
}

struct Expected {
    std::uint16_t x, y;
};

TEST(HotSpotEdit, EverySizeAndFrameTakesTheHotSpotScaledAndNoOtherByteChanges) {
    const std::vector<EntrySpec> three_sizes{{32, 32, 1, 1}, {64, 64, 9, 9}, {256, 256, 0, 0}};
    const std::vector<EntrySpec> wide{{10, 5, 0, 0}, {40, 20, 0, 0}};
    const struct {
        const char* name;
        std::vector<std::vector<EntrySpec>> frames;
        bool animated;
        HotSpot hot_spot;                      // on the largest image
        std::vector<Expected> expected;        // every entry of every frame, in order
    } cases[] = {
        {"one size", {{{32, 32, 3, 4}}}, false, {20, 31}, {{20, 31}}},
        // 200 of 256 is 25.0 of 32 and 50.0 of 64; 101 is 12.6 and 25.3.
        {"bitmaps and a PNG", {three_sizes}, false, {200, 101}, {{25, 13}, {50, 25}, {200, 101}}},
        {"largest listed first", {{{48, 48, 0, 0}, {24, 24, 0, 0}}}, false, {47, 0}, {{47, 0}, {23, 0}}},
        {"wider than tall, each side scaled by its own", {wide}, false, {39, 19}, {{9, 4}, {39, 19}}},
        {"frames of an animation",
         {{{16, 16, 0, 0}, {32, 32, 0, 0}}, {{16, 16, 5, 5}, {32, 32, 7, 7}}, {{16, 16, 1, 2}, {32, 32, 3, 4}}},
         true,
         {31, 15},
         {{15, 8}, {31, 15}, {15, 8}, {31, 15}, {15, 8}, {31, 15}}},
        // PNG frames, whose chunks may need a byte of padding in the RIFF.
        {"frames of PNG images", {{{256, 256, 0, 0}}, {{256, 256, 3, 3}}}, true, {255, 128}, {{255, 128}, {255, 128}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::uint8_t> before = c.animated ? ani_of(c.frames) : cur_of(c.frames.front());
        const auto after = with_hot_spot(before, c.hot_spot);
        ASSERT_TRUE(after.ok()) << after.failure().text;
        ASSERT_EQ(after->size(), before.size());
        const std::set<std::size_t> fields = hot_spot_bytes(c.frames, c.animated);
        for (std::size_t i = 0; i < before.size(); ++i) {
            if (!fields.contains(i)) {
                ASSERT_EQ((*after)[i], before[i]) << "byte " << i;
            }
        }
        const CursorReadResult read = read_cursor_file(*after);
        ASSERT_TRUE(read.ok()) << read.error;
        std::vector<const CursorFrame*> entries;
        if (c.animated) {
            for (const auto& frame : read.file.frame_sizes) {
                for (const CursorFrame& entry : frame) entries.push_back(&entry);
            }
        } else {
            for (const CursorFrame& entry : read.file.frames) entries.push_back(&entry);
        }
        ASSERT_EQ(entries.size(), c.expected.size());
        for (std::size_t i = 0; i < entries.size(); ++i) {
            EXPECT_EQ(entries[i]->hot_x, c.expected[i].x) << "entry " << i;
            EXPECT_EQ(entries[i]->hot_y, c.expected[i].y) << "entry " << i;
        }
    }
}

TEST(HotSpotEdit, RefusesWhatIsNoCursorItCanSetWithTheKind) {
    const std::vector<std::uint8_t> cursor = cur_of({{16, 16, 0, 0}, {32, 32, 0, 0}});
    std::vector<std::uint8_t> far_image = cursor;
    far_image[ICONDIR_SIZE + 15] = 0xF0;  // the first entry's dwImageOffset, far past the end
    std::vector<std::uint8_t> huge_side = cursor;
    const std::size_t bitmap = cursor.size() - (40 + 32 * 32 * 4 + 32 * 4);  // the second image's header
    huge_side[bitmap + 5] = 0x7F;  // biWidth of tens of millions
    std::vector<std::uint8_t> not_acon = ani_of({{{8, 8, 0, 0}}});
    not_acon[8] = 'W';
    const std::vector<std::vector<std::uint8_t>> tiny_frames(0x10001, cur_of({{1, 1, 0, 0}}));
    const std::vector<std::uint8_t> png_signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13};
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
        HotSpot hot_spot;
        FailureKind kind;
    } cases[] = {
        {"empty", {}, {0, 0}, FailureKind::cut_short},
        {"an image file", png_signature, {0, 0}, FailureKind::unsupported},
        {"an icon", cur_of({{16, 16, 1, 32}}, 1), {0, 0}, FailureKind::unsupported},
        {"a RIFF file of another form", not_acon, {0, 0}, FailureKind::unsupported},
        {"an animation of icon frames", encode_ani(std::vector<std::vector<std::uint8_t>>{cur_of({{8, 8, 1, 32}}, 1)}, 6u), {0, 0},
         FailureKind::unsupported},
        {"an image outside the file", far_image, {0, 0}, FailureKind::cut_short},
        {"an image no cursor has", huge_side, {0, 0}, FailureKind::damaged},
        {"more frames than any cursor", encode_ani(tiny_frames, 1u), {0, 0}, FailureKind::too_large},
        {"a hot spot right of the largest image", cursor, {32, 0}, FailureKind::unsupported},
        {"a hot spot below it", cursor, {0, 40}, FailureKind::unsupported},
    };
    for (const auto& c : cases) {
        const auto result = with_hot_spot(c.bytes, c.hot_spot);
        ASSERT_FALSE(result.ok()) << c.name;
        EXPECT_EQ(result.failure().kind, c.kind) << c.name << ": " << result.failure().text;
    }
}

TEST(HotSpotEdit, EveryCutOfAFileIsRefusedAndNothingIsReadBeyondIt) {
    for (const auto& whole : {cur_of({{8, 8, 1, 1}, {256, 256, 2, 2}}), ani_of({{{8, 8, 0, 0}}, {{8, 8, 1, 1}}})}) {
        for (std::size_t length = 0; length < whole.size(); ++length) {
            // A copy of its own, so a read past the cut is a read past the buffer.
            const std::vector<std::uint8_t> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length));
            EXPECT_FALSE(with_hot_spot(cut, {0, 0}).ok()) << length << " of " << whole.size();
        }
    }
}

TEST(HotSpotEdit, TellsTheLargestImagesHotSpotOfAnyFrame) {
    const auto ani = ani_of({{{16, 16, 1, 1}}, {{16, 16, 2, 2}, {48, 48, 30, 12}}});
    const auto hot_spot = largest_image_hot_spot(ani);
    ASSERT_TRUE(hot_spot.ok());
    EXPECT_EQ(*hot_spot, (HotSpot{30, 12}));
}

}  // namespace
}  // namespace quorvel::studio
