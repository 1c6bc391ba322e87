// Debian's own cursor themes, imported as Quorvel themes and applied on a
// real X server: a program started afterwards gets, for each kind, what the
// original theme gives it at the same size: the same pictures, hot spots and
// frames, and the delays within the jiffy the Windows form counts them in.
// A Windows cursor keeps each picture by its pixels: a theme whose pictures
// are larger than the sizes they are listed under (the glass themes list 48
// pixels as 32) shows each at its own pixel size, so of those only the
// frames are compared.

#include "tests/platform/x11/desktop_fixture.h"
#include "tests/platform/x11/fresh_client.h"

#include "engine/cursor_kinds.h"
#include "engine/packs/pack_import.h"
#include "engine/packs/pack_plan.h"
#include "engine/packs/pack_source.h"
#include "formats/xcursor_names.h"
#include "platform/utf8.h"

#include <cstdlib>

namespace quorvel::testing {
namespace {

namespace fs = std::filesystem;

constexpr int SIZE = 32;
// A jiffy, 1/60 s, in milliseconds, rounded up.
constexpr unsigned JIFFY_MS = 17;

const CursorKind* kind_of(std::uint32_t id) {
    for (const CursorKind& kind : CURSOR_KINDS) {
        if (kind.id == id) return &kind;
    }
    return nullptr;
}

using XcursorImportTest = DesktopTest;

TEST_F(XcursorImportTest, DebiansThemesShowOnXAsTheOriginalsDo) {
    int compared = 0;
    const std::pair<const char*, bool> themes[] = {{"Adwaita", true}, {"DMZ-White", true}, {"DMZ-Black", true},
                                                   {"whiteglass", false}, {"redglass", false}};
    for (const auto& [name, same_pictures] : themes) {
        const fs::path original = fs::path("/usr/share/icons") / name;
        if (!fs::is_directory(original / "cursors")) continue;
        auto pack = packs::read_pack_source(original);
        ASSERT_TRUE(pack && pack->xcursor) << name;
        const auto plan = packs::plan_pack(*pack);
        auto folder = packs::import_pack(*pack, plan, home() / "themes");
        ASSERT_TRUE(folder) << folder.error().message;

        auto scheme = desktop().open_cursor_scheme();
        ASSERT_TRUE(scheme);
        for (const CursorKind& kind : CURSOR_KINDS) ASSERT_FALSE((*scheme)->set_string(std::string(kind.registry_value), ""));
        for (const auto& entry : fs::directory_iterator(*folder)) {
            const std::string key = platform::utf8_of(entry.path().stem());
            for (const CursorKind& kind : CURSOR_KINDS) {
                if (kind.theme_key == key) {
                    ASSERT_FALSE((*scheme)->set_string(std::string(kind.registry_value), entry.path().string()));
                }
            }
        }
        ASSERT_FALSE(desktop().reload_system_cursors()) << name;

        for (const auto& [id, path] : pack->xcursor->roles) {
            const std::string file_name = path.substr(path.rfind('/') + 1);
            const auto theirs = fresh_client_images(file_name, name, SIZE);
            const auto ours = fresh_client_images(x_cursor_names(id)[0], "Quorvel", SIZE);
            const std::string where = std::string(name) + " " + std::string(kind_of(id)->theme_key) + " (" + file_name + ")";
            ASSERT_FALSE(theirs.empty()) << where;
            ASSERT_EQ(ours.size(), theirs.size()) << where;
            if (!same_pictures) continue;
            for (std::size_t frame = 0; frame < ours.size(); ++frame) {
                const PointerImage& a = ours[frame].image;
                const PointerImage& b = theirs[frame].image;
                EXPECT_EQ(std::tuple(a.width, a.height, a.hot_x, a.hot_y), std::tuple(b.width, b.height, b.hot_x, b.hot_y))
                    << where << " frame " << frame;
                EXPECT_TRUE(a.argb == b.argb) << where << " frame " << frame << ": pictures differ";
                if (ours.size() > 1) {
                    EXPECT_LE(std::abs(int(ours[frame].delay_ms) - int(theirs[frame].delay_ms)), int(JIFFY_MS))
                        << where << " frame " << frame;
                }
            }
        }
        ++compared;
    }
    if (compared == 0) GTEST_SKIP() << "none of adwaita-icon-theme, dmz-cursor-theme and xcursor-themes is installed";
}

}  // namespace
}  // namespace quorvel::testing
