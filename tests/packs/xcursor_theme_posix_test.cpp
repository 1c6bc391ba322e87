// Xcursor themes as folders hold them on Linux: aliases as real symbolic
// links, the theme inside a large icon theme, and the themes installed in
// the places X looks.

#include "engine/cursor_kinds.h"
#include "engine/packs/installed_themes.h"
#include "engine/packs/pack_import.h"
#include "engine/packs/pack_plan.h"
#include "engine/packs/pack_source.h"
#include "formats/cursor_reader.h"
#include "tests/packs/xcursor_theme_fixtures.h"
#include "tests/support/fake_platform.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;
using quorvel::packs::read_pack_source;

// Makes the parent folders first, because an ofstream creates none and its failure to open would
// pass unnoticed here. The temporary stream closes at the end of the statement, so the file is
// whole before the caller goes on.
void write_text(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Matches the path exactly and gives the first entry's reason. The fallback text lets a failed
// comparison say that the path was never listed, which an empty string would not tell from an
// empty reason.
std::string reason_for(const quorvel::packs::PackSource& pack, const std::string& path) {
    for (const auto& entry : pack.skipped) {
        if (entry.path == path) return entry.reason;
    }
    return "(not skipped)";
}

// The theme's folder is read for index.theme and cursors/ alone: an icon
// theme's other folders, a pipe among them, are never opened, and a link
// out of the theme is never followed, whatever it points at.
TEST(XcursorThemeFolder, ReadsOnlyTheThemeAndFollowsNoLinkOutOfIt) {
    quorvel::testing::TempFolder folder;
    const fs::path theme = folder / "Blue";
    write_text(theme / "index.theme", "[Icon Theme]\nName=Blue Theme\n");
    write_text(theme / "cursors" / "left_ptr", quorvel::testing::still_xcursor());
    // A relative link to a neighbour stays inside the theme, so this alias may be used.
    fs::create_symlink("left_ptr", theme / "cursors" / "hand2");
    // The target outside is itself a good Xcursor file, so a link to it can only be refused for
    // where it leads, not for what it holds.
    write_text(folder / "secret", quorvel::testing::still_xcursor(0xff0000ff));
    fs::create_symlink(folder / "secret", theme / "cursors" / "xterm");
    // The same target by a relative path: from cursors/, the first step up is Blue and the second
    // is the temporary folder. Absolute and climbing links must both be caught.
    fs::create_symlink("../../secret", theme / "cursors" / "crosshair");
    fs::create_directories(theme / "scalable" / "places");
    // Opening a pipe for reading blocks until something opens it for writing, and nothing here
    // does, so a reader that opened each file would hang instead of failing.
    ASSERT_EQ(::mkfifo((theme / "scalable" / "places" / "pipe.svg").c_str(), 0644), 0);
    for (int i = 0; i < 50; ++i) write_text(theme / "scalable" / ("icon" + std::to_string(i) + ".svg"), "<svg/>");

    auto pack = read_pack_source(theme);
    ASSERT_TRUE(pack) << pack.error().message;
    ASSERT_TRUE(pack->xcursor);
    EXPECT_EQ(pack->xcursor->name, "Blue Theme");
    // Just the two links out: the pipe and the fifty icons are not even listed as skipped.
    EXPECT_EQ(pack->skipped.size(), 2u);
    EXPECT_EQ(reason_for(*pack, "cursors/xterm"), "符号链接指向主题之外，未跟随");
    EXPECT_EQ(reason_for(*pack, "cursors/crosshair"), "符号链接指向主题之外，未跟随");
    const auto plan = quorvel::packs::plan_pack(*pack);
    ASSERT_EQ(plan.roles.size(), 2u);
    EXPECT_EQ(plan.roles[0].kind_id, quorvel::OCR_NORMAL);
    EXPECT_EQ(plan.roles[1].kind_id, quorvel::OCR_HAND);
    // The hand's role names the file its link leads to, not the alias hand2, so two roles share
    // one file.
    EXPECT_EQ(plan.roles[1].file, "cursors/left_ptr");
}

// Each folder is one case: Neon stands in both places, Adwaita in one, and hicolor has an
// index.theme but no cursors/. Two themes remain.
TEST(InstalledCursorThemes, ListsThemesWithCursorsByNameTheFirstPlaceWinning) {
    quorvel::testing::TempFolder folder;
    const fs::path user = folder / "icons-user", system = folder / "icons-system";
    // One letter is no Xcursor file, yet the theme is listed: listing does not depend on the
    // cursors being readable.
    write_text(user / "Neon" / "cursors" / "left_ptr", "x");
    write_text(user / "Neon" / "index.theme", "[Icon Theme]\nName=霓虹 <b>Neon</b>\n");
    write_text(system / "Neon" / "cursors" / "left_ptr", "x");
    // Without an index.theme the theme goes by its folder's name, as the result below shows.
    write_text(system / "Adwaita" / "cursors" / "left_ptr", "x");
    write_text(system / "hicolor" / "index.theme", "[Icon Theme]\nName=Hicolor\n");
    // A theme that only inherits, and one whose cursors/ is a link, are no theme of their own.
    write_text(system / "default" / "index.theme", "[Icon Theme]\nInherits=Adwaita\n");
    fs::create_directories(system / "Linked");
    fs::create_directory_symlink(system / "Adwaita" / "cursors", system / "Linked" / "cursors");

    quorvel::testing::FakePlatform platform;
    // The order is the precedence: the user's Neon hides the system's. The missing folder stands
    // in the middle to show that the search passes over it and still reaches the last place.
    platform.theme_folders = {user, folder / "missing", system};
    // installed_cursor_themes takes no arguments and asks the current platform for the folders, so
    // the override must be in place before the call. The fake is declared first and so outlives
    // it.
    const quorvel::platform::ScopedOverride override(platform);
    const auto themes = quorvel::packs::installed_cursor_themes();
    ASSERT_EQ(themes.size(), 2u);
    // Sorted by name, not by place: Adwaita comes first though the user's folder is searched
    // before the system's.
    EXPECT_EQ(themes[0].name, "Adwaita");
    EXPECT_EQ(themes[0].folder, system / "Adwaita");
    // The name comes back as written, with its angle brackets unescaped, so whoever shows it as
    // markup must escape it.
    EXPECT_EQ(themes[1].name, "霓虹 <b>Neon</b>");
    EXPECT_EQ(themes[1].folder, user / "Neon");
}

// Debian's own cursor themes, as the test command installs them.
TEST(XcursorThemeFolder, ImportsDebiansThemesWithTheirMainKindsReadingWhole) {
    struct Theme {
        const char* folder;
        std::vector<std::uint32_t> kinds;  // that it must bring
    };
    const Theme themes[] = {
        {"/usr/share/icons/Adwaita", {quorvel::OCR_NORMAL, quorvel::OCR_HAND, quorvel::OCR_IBEAM, quorvel::OCR_WAIT,
                                      quorvel::OCR_APPSTARTING, quorvel::OCR_SIZEALL}},
        {"/usr/share/icons/DMZ-White", {quorvel::OCR_NORMAL, quorvel::OCR_HAND, quorvel::OCR_IBEAM, quorvel::OCR_WAIT}},
        {"/usr/share/icons/DMZ-Black", {quorvel::OCR_NORMAL, quorvel::OCR_HAND, quorvel::OCR_IBEAM, quorvel::OCR_WAIT}},
        {"/usr/share/icons/redglass", {quorvel::OCR_NORMAL, quorvel::OCR_HAND, quorvel::OCR_IBEAM}},
        {"/usr/share/icons/whiteglass", {quorvel::OCR_NORMAL, quorvel::OCR_HAND, quorvel::OCR_IBEAM}},
        {"/usr/share/icons/handhelds", {quorvel::OCR_NORMAL}},
    };
    quorvel::testing::TempFolder root;
    int imported = 0;
    for (const Theme& theme : themes) {
        // A theme that is not installed is passed over; the count of imported ones decides at the
        // end whether anything was tested.
        if (!fs::is_directory(fs::path(theme.folder) / "cursors")) continue;
        auto pack = read_pack_source(theme.folder);
        ASSERT_TRUE(pack) << theme.folder << ": " << pack.error().message;
        ASSERT_TRUE(pack->xcursor) << theme.folder;
        const auto plan = quorvel::packs::plan_pack(*pack);
        // The list is a minimum: a theme may fill more kinds, in whatever order.
        for (const std::uint32_t kind : theme.kinds) {
            EXPECT_TRUE(std::any_of(plan.roles.begin(), plan.roles.end(), [&](const auto& role) { return role.kind_id == kind; }))
                << theme.folder << " lacks kind " << kind;
        }
        auto folder = quorvel::packs::import_pack(*pack, plan, root.path());
        ASSERT_TRUE(folder) << theme.folder << ": " << folder.error().message;
        // Reads back every file the import wrote, with EXPECT rather than ASSERT, so one run names
        // all the files that fail.
        for (const auto& entry : fs::directory_iterator(*folder)) {
            std::ifstream in(entry.path(), std::ios::binary);
            const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            const auto read = quorvel::read_cursor_file(bytes);
            EXPECT_TRUE(read.ok()) << entry.path() << ": " << read.error;
        }
        ++imported;
    }
    // With no theme present nothing was checked, so the test reports itself skipped instead of
    // passed.
    if (imported == 0) GTEST_SKIP() << "none of adwaita-icon-theme, dmz-cursor-theme and xcursor-themes is installed";
}

}  // namespace
