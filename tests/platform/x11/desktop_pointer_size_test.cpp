// The size the pointer has on an X desktop while the scheme holds none, read
// as it is decided: libXcursor's XCURSOR_SIZE, else Xcursor.size, for every X
// program; then the desktops' own settings, the session's desktop first;
// libXcursor's guess from Xft.dpi or the screen is the system's default.

#include "tests/platform/x11/desktop_fixture.h"

#include "engine/pointer_size.h"
#include "platform/x11/connection.h"

#include <sys/stat.h>

#include <cstdlib>

namespace quorvel::testing {
namespace {

namespace fs = std::filesystem;

struct DesktopSizeCase {
    const char* name;
    const char* resources;
    const char* variable;  // XCURSOR_SIZE; null: unset
    const char* desktop;   // XDG_CURRENT_DESKTOP; null: unset
    const char* kde;       // kcminputrc; null: none
    const char* gnome;     // GNOME's settings keyfile; null: none
    std::optional<std::uint32_t> size;
};

constexpr const char* KDE_36 = "[Mouse]\ncursorTheme=breeze_cursors\ncursorSize=36\n";
constexpr const char* GNOME_40 = "[org/gnome/desktop/interface]\ncursor-size=40\n";

class DesktopPointerSize : public DesktopTest, public ::testing::WithParamInterface<DesktopSizeCase> {
protected:
    DesktopPointerSize() : DesktopTest("1024x768x24") {}

    void SetUp() override {
        DesktopTest::SetUp();
        ::unsetenv("XCURSOR_SIZE");
    }

    void set_resources(const std::string& text) { platform::x11::Connection::open(server_.name())->set_resources(text); }
    fs::path kde_file() { return home() / ".config/kcminputrc"; }
    fs::path gnome_keyfile() { return home() / ".config/glib-2.0/settings/keyfile"; }
};

TEST_P(DesktopPointerSize, IsReadInTheOrderThatDecidesIt) {
    const DesktopSizeCase& c = GetParam();
    set_resources(c.resources);
    if (c.variable) ::setenv("XCURSOR_SIZE", c.variable, 1);
    if (c.desktop) ::setenv("XDG_CURRENT_DESKTOP", c.desktop, 1);
    if (c.kde) write_text(kde_file(), c.kde);
    if (c.gnome) write_text(gnome_keyfile(), c.gnome);

    EXPECT_EQ(desktop().desktop_pointer_size(), c.size);
    // With no size of its own in the scheme, that is the size in use.
    EXPECT_EQ(pointer_size_in_use(), c.size);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DesktopPointerSize,
    ::testing::Values(
        // libXcursor would guess 21 from the resolution: no setting names it.
        DesktopSizeCase{"NoSettingIsTheSystemsDefault", "Xft.dpi:\t96\n", nullptr, nullptr, nullptr, nullptr, std::nullopt},
        DesktopSizeCase{"TheResource", "Xft.dpi:\t96\nXcursor.size:\t48\n", nullptr, nullptr, nullptr, nullptr, 48},
        DesktopSizeCase{"TheResourceByXlibsRules", "*size:\t40\n", nullptr, nullptr, nullptr, nullptr, 40},
        DesktopSizeCase{"TheVariableBeforeTheResource", "Xcursor.size:\t48\n", "32", nullptr, nullptr, nullptr, 32},
        // libXcursor does not look at the resource once the variable is set.
        DesktopSizeCase{"AVariableThatIsNoSizeHidesTheResource", "Xcursor.size:\t48\n", "large", nullptr, nullptr,
                        nullptr, std::nullopt},
        DesktopSizeCase{"AResourceThatIsNoSize", "Xcursor.size:\t0\n", nullptr, nullptr, nullptr, nullptr, std::nullopt},
        DesktopSizeCase{"AResourceOfMoreDigitsThanASize", "Xcursor.size:\t99999999999999\n", nullptr, nullptr, nullptr,
                        nullptr, std::nullopt},
        DesktopSizeCase{"TheResourceBeforeKde", "Xcursor.size:\t48\n", nullptr, "KDE", KDE_36, nullptr, 48},
        DesktopSizeCase{"KdesSetting", "", nullptr, "KDE", KDE_36, nullptr, 36},
        DesktopSizeCase{"KdesSettingBeforeGnomesElsewhere", "", nullptr, "KDE", KDE_36, GNOME_40, 36},
        DesktopSizeCase{"GnomesInItsSession", "", nullptr, "ubuntu:GNOME", KDE_36, GNOME_40, 40},
        // GNOME's default is what GNOME uses, and only there.
        DesktopSizeCase{"GnomesDefaultInItsSession", "", nullptr, "GNOME", nullptr, nullptr, 24},
        DesktopSizeCase{"GnomesOwnValueElsewhere", "", nullptr, "XFCE", nullptr, GNOME_40, 40},
        DesktopSizeCase{"KdeWithoutASize", "", nullptr, "KDE", "[Mouse]\ncursorTheme=breeze_cursors\n", nullptr,
                        std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// A kcminputrc that is no settings file is not read: a FIFO would hold the
// dialog that asks until someone writes to it, a huge file fill the memory.
TEST_F(DesktopPointerSize, AKdeSettingsFileThatIsNoneIsNotRead) {
    set_resources("");
    ::setenv("XDG_CURRENT_DESKTOP", "KDE", 1);
    fs::create_directories(kde_file().parent_path());
    ASSERT_EQ(::mkfifo(kde_file().c_str(), 0600), 0);
    EXPECT_EQ(desktop().desktop_pointer_size(), std::nullopt);

    fs::remove(kde_file());
    write_text(kde_file(), "[Mouse]\ncursorSize=36\n" + std::string(2 << 20, '#'));
    EXPECT_EQ(desktop().desktop_pointer_size(), std::nullopt);
    fs::remove(kde_file());
    fs::create_directory(kde_file());
    EXPECT_EQ(desktop().desktop_pointer_size(), std::nullopt);
}

TEST_F(DesktopPointerSize, LinuxOffersTheSizesDesktopsUse) {
    const auto offered = offered_pointer_sizes();
    EXPECT_EQ(std::vector<std::uint32_t>(offered.begin(), offered.end()),
              (std::vector<std::uint32_t>{24, 32, 48, 64, 96, 128, 256}));
}

}  // namespace
}  // namespace quorvel::testing
