#include "formats/cursor_sizes.h"

#include <gtest/gtest.h>

namespace quorvel {
namespace {

TEST(ScaleHotSpot, MovesToTheSamePlaceRoundedAndInside) {
    struct Case {
        std::int64_t value;
        int from, to;
        std::uint16_t expected;
    };
    const Case cases[] = {
        {0, 32, 256, 0},    {16, 32, 48, 24},   {16, 32, 256, 128}, {31, 32, 48, 47},
        {31, 32, 256, 248}, {1, 32, 48, 2},     // 1.5 rounds up
        {5, 32, 24, 4},     // 3.75
        {100, 32, 48, 47},  // beyond the image: its last pixel
        {-3, 32, 48, 0},    {24, 48, 32, 16},   {65535, 32, 256, 255},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(scale_hot_spot(c.value, c.from, c.to), c.expected) << c.value << " " << c.from << "->" << c.to;
    }
}

}  // namespace
}  // namespace quorvel
