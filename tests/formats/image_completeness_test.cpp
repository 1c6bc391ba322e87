#include "formats/image_completeness.h"
#include "tests/formats/tiff_builder.h"

#include <gtest/gtest.h>

using namespace quorvel;
using Bytes = std::vector<std::uint8_t>;

TEST(ImageCompleteness, EveryTiffPageMustLieInTheFile) {
    using quorvel::testing::tiff_file;
    constexpr int width = 10, height = 10;
    const Bytes six = tiff_file(6, width, height);
    Bytes looped = tiff_file(2, width, height);
    looped[looped.size() - 4] = 8 + width * height;  // the last page points back at the first
    Bytes strip_outside = tiff_file(2, width, height);
    strip_outside[strip_outside.size() - 8] = 0xFF;  // the last directory's last entry, StripByteCounts
    strip_outside[strip_outside.size() - 7] = 0xFF;

    const struct {
        const char* name;
        Bytes file;
        std::size_t whole;
        bool complete;
    } cases[] = {
        {"six pages", six, 6, true},
        {"six pages, big-endian", tiff_file(6, width, height, true), 6, true},
        {"cut at half, inside the third directory", Bytes(six.begin(), six.begin() + static_cast<std::ptrdiff_t>(six.size() / 2)), 2, false},
        {"cut inside the last page's pixels", Bytes(six.begin(), six.end() - 150), 5, false},
        {"cut inside the last directory", Bytes(six.begin(), six.end() - 3), 5, false},
        {"header only", Bytes(six.begin(), six.begin() + 8), 0, false},
        {"directories in a loop", looped, 2, false},
        {"a strip the counts place past the end", strip_outside, 1, false},
        {"no TIFF", {'G', 'I', 'F', '8', '9', 'a', 0, 0}, 0, false},
    };
    for (const auto& c : cases) {
        const TiffPages pages = tiff_pages(c.file);
        EXPECT_EQ(pages.whole, c.whole) << c.name;
        EXPECT_EQ(pages.complete, c.complete) << c.name;
    }
}
