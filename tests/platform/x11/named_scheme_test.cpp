// A named scheme on an X desktop: its name describes the Quorvel theme, the
// kinds Windows 10 added are in the theme under the names converted Windows
// themes use, and the way back takes the theme away and every setting back.

#include "tests/platform/x11/desktop_fixture.h"

#include "engine/cursor_kinds.h"
#include "engine/cursor_scheme.h"
#include "engine/named_scheme.h"
#include "platform/x11/connection.h"
#include "platform/x11/settings_text.h"
#include "platform/x11/theme.h"

#include <X11/Xcursor/Xcursor.h>

#include <fstream>
#include <iterator>

namespace quorvel::testing {
namespace {

namespace fs = std::filesystem;
using platform::x11::icons_folder;

class NamedSchemeTest : public DesktopTest {};

TEST_F(NamedSchemeTest, TheSchemesNameDescribesTheThemeAndTheWayBackTakesItAway) {
    const std::string index_before = "[Icon Theme]\nName=Mine\nInherits=whiteglass\n";
    fs::create_directories(home() / ".icons/default");
    std::ofstream(home() / ".icons/default/index.theme", std::ios::binary) << index_before;
    const std::string resources_before = "Xcursor.theme:\twhiteglass\nXft.dpi:\t96\n";
    platform::x11::Connection::open(server_.name())->set_resources(resources_before);
    const PointerImage theme_arrow = pointer_image();

    ASSERT_TRUE(keep_original_cursor_scheme());
    const std::pair<std::uint32_t, const char*> kinds[] = {{OCR_NWPEN, "pencil"}, {OCR_PIN, "pin"},
                                                           {OCR_PERSON, "person"}};
    std::uint8_t level = 10;
    for (const auto& [id, x_name] : kinds) {
        const RgbaImage image = marked_image(32, {level, 0, 0, 255});
        level = static_cast<std::uint8_t>(level + 10);
        ASSERT_TRUE(set_permanent_cursor(write_cur(std::string(x_name) + ".cur", image, 1, 1), id)) << x_name;
    }
    // Folder names may hold what a theme index must escape.
    ASSERT_TRUE(save_named_scheme("霓虹\\蓝\n二", {OCR_NWPEN, OCR_PIN, OCR_PERSON}));

    const fs::path theme = icons_folder() / "Quorvel";
    EXPECT_EQ(platform::x11::ini_value(text_of(theme / "index.theme"), "Icon Theme", "Comment"),
              "霓虹\\\\蓝\\n二");
    level = 10;
    for (const auto& [id, x_name] : kinds) {
        XcursorImages* found = XcursorLibraryLoadImages(x_name, "Quorvel", 32);
        ASSERT_NE(found, nullptr) << x_name;
        EXPECT_EQ(found->images[0]->pixels[2], 0xff000000u + (std::uint32_t{level} << 16)) << x_name;
        XcursorImagesDestroy(found);
        level = static_cast<std::uint8_t>(level + 10);
    }

    ASSERT_TRUE(restore_original_cursor_scheme());
    EXPECT_FALSE(fs::exists(theme));
    EXPECT_EQ(text_of(home() / ".icons/default/index.theme"), index_before);
    EXPECT_EQ(platform::x11::Connection::open(server_.name())->resources(), resources_before);
    EXPECT_EQ(pointer_image(), theme_arrow);
}

}  // namespace
}  // namespace quorvel::testing
