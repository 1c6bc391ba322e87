// The size X cursors are shown at is the one libXcursor gives a new client of
// the display: XCURSOR_SIZE, else Xcursor.size, else 16 points at Xft.dpi,
// else the screen's smaller side divided by 48.

#include "tests/platform/x11/desktop_fixture.h"

#include "engine/cursor_kinds.h"
#include "engine/system_cursors.h"
#include "platform/x11/connection.h"

#include <cstdlib>

namespace quorvel::testing {
namespace {

struct SizeCase {
    const char* name;
    const char* resources;
    const char* variable;  // XCURSOR_SIZE, null for unset
    int size;
    // redglass holds left_ptr at the sizes 12, 16, 24, 32 and 48, drawn
    // at 16, 24, 32, 48 and 64 pixels.
    int redglass_width;
};

class CursorSizeTest : public DesktopTest, public ::testing::WithParamInterface<SizeCase> {
protected:
    CursorSizeTest() : DesktopTest("1024x768x24") {}
};

TEST_P(CursorSizeTest, LiveCursorAndRestoredThemeTakeTheSizeOfANewClient) {
    const SizeCase& c = GetParam();
    platform::x11::Connection::open(server_.name())->set_resources(c.resources);
    if (c.variable) {
        ::setenv("XCURSOR_SIZE", c.variable, 1);
    } else {
        ::unsetenv("XCURSOR_SIZE");
    }
    std::vector<RgbaImage> sizes;
    for (const int side : {16, 24, 32, 48, 64}) sizes.push_back(marked_image(side, {0, 0, 200, 255}));

    ASSERT_TRUE(set_specific_cursor(write_file("sizes.cur", multi_size_cur(sizes)), OCR_NORMAL));
    EXPECT_EQ(pointer_image().width, c.size);
    ASSERT_TRUE(restore_system_cursor());
    EXPECT_EQ(pointer_image().width, c.redglass_width);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CursorSizeTest,
    ::testing::Values(SizeCase{"FromTheScreen", "", nullptr, 16, 24},
                      SizeCase{"FromTheResource", "Xcursor.size:\t32\n", nullptr, 32, 48},
                      SizeCase{"VariableBeforeResource", "Xcursor.size:\t32\n", "64", 64, 64},
                      SizeCase{"FromTheFontResolution", "Xft.dpi:\t108\n", nullptr, 24, 32}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quorvel::testing
