// Which cursors a kind's replacement reaches: every cursor named with one of
// the kind's X names, in every client, and no other.

#include "tests/platform/x11/desktop_fixture.h"

#include "engine/cursor_kinds.h"
#include "engine/system_cursors.h"
#include "formats/xcursor_names.h"

#include <X11/Xcursor/Xcursor.h>
#include <X11/extensions/Xfixes.h>

#include <map>

namespace quorvel::testing {
namespace {

using quorvel::x_cursor_names;

// Names X clients ask for that belong to no kind.
constexpr const char* FOREIGN_NAMES[] = {"pencil", "col-resize", "row-resize", "grab", "dnd-copy", "zoom-in"};

class CursorNamesTest : public DesktopTest {
protected:
    // A cursor of the test client's own, named `name`, shown in grey.
    unsigned long named_cursor(const char* name) {
        XcursorImage* image = XcursorImageCreate(4, 4);
        std::fill(image->pixels, image->pixels + 16, GREY);
        image->xhot = image->yhot = 0;
        const Cursor cursor = XcursorImageLoadCursor(client_, image);
        XcursorImageDestroy(image);
        XFixesSetCursorName(client_, cursor, name);
        return cursor;
    }

    // A pixel the mark leaves alone, as the pointer shows it with `cursor` on the test window.
    std::uint32_t colour_with(unsigned long cursor) {
        XDefineCursor(client_, window_, cursor);
        return pointer_image().argb.at(2);
    }

    static constexpr std::uint32_t GREY = 0xff808080;
};

TEST(XCursorNamesTable, CoversEveryCursorKind) {
    for (const CursorKind& kind : CURSOR_KINDS) EXPECT_FALSE(x_cursor_names(kind.id).empty()) << kind.registry_value;
    EXPECT_EQ(X_CURSOR_NAMES.size(), CURSOR_KINDS.size());
}

TEST_F(CursorNamesTest, EachKindReplacesItsOwnNamesAndNoOthers) {
    std::map<std::string, unsigned long> cursors;
    std::map<std::string, std::uint32_t> expected;
    for (const CursorKind& kind : CURSOR_KINDS) {
        for (const char* name : x_cursor_names(kind.id)) cursors[name] = named_cursor(name);
    }
    for (const char* name : FOREIGN_NAMES) cursors[name] = named_cursor(name);
    for (const auto& [name, cursor] : cursors) expected[name] = GREY;

    for (std::size_t k = 0; k < CURSOR_KINDS.size(); ++k) {
        const CursorKind& kind = CURSOR_KINDS[k];
        const auto level = static_cast<std::uint8_t>(40 + 12 * k);
        const RgbaImage image = marked_image(24, {level, 0, 0, 255});
        ASSERT_TRUE(set_specific_cursor(write_cur("kind.cur", image, 0, 0), kind.id)) << kind.registry_value;
        for (const char* name : x_cursor_names(kind.id)) expected[name] = x_pixels(image).at(2);

        for (const auto& [name, cursor] : cursors) {
            EXPECT_EQ(colour_with(cursor), expected[name]) << name << " after replacing " << kind.registry_value;
        }
    }
}

}  // namespace
}  // namespace quorvel::testing
