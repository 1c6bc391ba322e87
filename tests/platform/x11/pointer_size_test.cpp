// The pointer size on an X desktop: Xcursor.size, GNOME's cursor-size and
// KDE's cursorSize follow the scheme's size, the pointer shows at once at
// that size, and going back to the system's default or to the user's scheme
// puts every one of them back as it was.

#include "tests/platform/x11/desktop_fixture.h"

#include "engine/named_scheme.h"
#include "engine/pointer_size.h"
#include "engine/system_cursors.h"
#include "platform/x11/connection.h"
#include "platform/x11/settings_text.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace quorvel::testing {
namespace {

namespace fs = std::filesystem;

class PointerSizeTest : public DesktopTest {
protected:
    PointerSizeTest() : DesktopTest("1024x768x24") {}

    void SetUp() override {
        DesktopTest::SetUp();
        // The size a new client takes then comes from the resources.
        ::unsetenv("XCURSOR_SIZE");
    }

    std::string resources() { return platform::x11::Connection::open(server_.name())->resources(); }
    void set_resources(const std::string& text) { platform::x11::Connection::open(server_.name())->set_resources(text); }
    fs::path gnome_keyfile() { return home() / ".config/glib-2.0/settings/keyfile"; }
    std::optional<std::string> gnome_size() {
        return platform::x11::ini_value(text_of(gnome_keyfile()), "org/gnome/desktop/interface", "cursor-size");
    }
    fs::path kde_file() { return home() / ".config/kcminputrc"; }
};

TEST_F(PointerSizeTest, EverySettingTakesTheSizeAndTheSystemsDefaultPutsEachBack) {
    const std::string resources_before = "Xft.dpi:\t96\nXcursor.size:\t24\n";
    const std::string gnome_before = "[org/gnome/desktop/interface]\ncursor-size=32\ncursor-theme='whiteglass'\n";
    const std::string kde_before = "[Mouse]\ncursorSize=24\ncursorTheme=breeze_cursors\n[Keyboard]\nRepeat=1";
    set_resources(resources_before);
    write_text(gnome_keyfile(), gnome_before);
    write_text(kde_file(), kde_before);
    ::setenv("XDG_CURRENT_DESKTOP", "KDE", 1);
    // redglass draws its 24 and 48 sizes at 32 and 64 pixels.
    ASSERT_EQ(pointer_image().width, 32);

    // A reload without a size of the program's leaves the user's alone.
    ASSERT_TRUE(restore_system_cursor());
    EXPECT_EQ(resources(), resources_before);

    ASSERT_TRUE(set_pointer_size(96));
    ASSERT_TRUE(set_pointer_size(48));
    EXPECT_EQ(resources(), "Xft.dpi:\t96\nXcursor.size:\t48\n");
    EXPECT_EQ(gnome_size(), "48");
    EXPECT_EQ(text_of(kde_file()), "[Mouse]\ncursorSize=48\ncursorTheme=breeze_cursors\n[Keyboard]\nRepeat=1");
    EXPECT_EQ(pointer_image().width, 64);

    // Each value comes back as the user had it, not as the first change left it.
    ASSERT_TRUE(set_pointer_size(std::nullopt));
    EXPECT_EQ(resources(), resources_before);
    EXPECT_EQ(gnome_size(), "32");
    EXPECT_EQ(text_of(kde_file()), kde_before);
    EXPECT_EQ(pointer_image().width, 32);
}

TEST_F(PointerSizeTest, TheWayBackTakesAwayWhatTheSizeAdded) {
    const std::string resources_before = "Xft.dpi:\t96";
    set_resources(resources_before);

    ASSERT_TRUE(set_pointer_size(64));
    EXPECT_EQ(resources(), "Xft.dpi:\t96\nXcursor.size:\t64");
    EXPECT_EQ(gnome_size(), "64");
    // Without KDE, KDE's settings are none of the program's business.
    EXPECT_FALSE(fs::exists(kde_file()));

    ASSERT_TRUE(restore_original_cursor_scheme());
    EXPECT_EQ(resources(), resources_before);
    EXPECT_EQ(gnome_size(), std::nullopt);
    EXPECT_FALSE(fs::exists(kde_file()));
}

// A size that came from the desktop stays the user's: keeping it, or taking
// the system's default, records nothing, and each way back shows it again.
TEST_F(PointerSizeTest, TheDesktopsOwnSizeIsShownAndComesBackUnrecorded) {
    const std::string resources_before = "Xft.dpi:\t96\nXcursor.size:\t48\n";
    set_resources(resources_before);
    ASSERT_EQ(pointer_size_in_use(), 48u);
    EXPECT_FALSE(pointer_size_changes(48));
    EXPECT_FALSE(pointer_size_changes(std::nullopt));
    EXPECT_TRUE(pointer_size_changes(64));
    EXPECT_FALSE(fs::exists(home() / ".local/state/quorvel-desktop/cursor-size-before"));

    ASSERT_TRUE(set_pointer_size(64));
    EXPECT_EQ(pointer_size_in_use(), 64u);
    EXPECT_TRUE(pointer_size_changes(std::nullopt));
    ASSERT_TRUE(set_pointer_size(std::nullopt));
    EXPECT_EQ(resources(), resources_before);
    EXPECT_EQ(pointer_size_in_use(), 48u);

    ASSERT_TRUE(set_pointer_size(96));
    ASSERT_TRUE(restore_original_cursor_scheme());
    EXPECT_EQ(resources(), resources_before);
    EXPECT_EQ(pointer_size_in_use(), 48u);
    EXPECT_EQ(pointer_image().width, 64);
}

// A size written by another program is read as the system reads it: one
// above the largest the setting offers is that largest, and 0 or text is none.
TEST_F(PointerSizeTest, ASizeOutsideTheSettingsRangeIsHeldToIt) {
    using Type = platform::RegistryValue::Type;
    const struct {
        platform::RegistryValue stored;
        std::optional<std::string> resource;
    } cases[] = {
        {{Type::dword, {}, 100000}, "256"},
        {{Type::dword, {}, 0}, std::nullopt},
        {{Type::string, "64", 0}, std::nullopt},
    };
    for (const auto& c : cases) {
        auto scheme = platform::os().open_cursor_scheme();
        ASSERT_TRUE(scheme);
        ASSERT_FALSE((*scheme)->set_value("CursorBaseSize", c.stored));
        ASSERT_TRUE(restore_system_cursor());
        EXPECT_EQ(platform::x11::resource_value(resources(), "Xcursor.size"), c.resource) << c.stored.number;
    }
}

}  // namespace
}  // namespace quorvel::testing
