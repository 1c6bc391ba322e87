// A reload makes only what it must: a cursor whose file is unchanged is
// taken from the theme in place, and what was made ahead of the reload, off
// the window's thread, is taken from there; making ahead changes nothing any
// program sees, and stopping it leaves nothing behind.

#include "tests/platform/x11/fresh_client.h"

#include "engine/cursor_kinds.h"
#include "engine/cursor_scheme.h"
#include "platform/x11/theme.h"

#include <sys/stat.h>

namespace quorvel::testing {
namespace {

namespace fs = std::filesystem;

fs::path theme_cursor(const std::string& name) {
    return platform::x11::icons_folder() / "Quorvel" / "cursors" / name;
}

// The icons folder's files, or nothing when there is no such folder.
std::optional<std::set<std::pair<std::string, std::string>>> icons_listing() {
    if (!fs::exists(platform::x11::icons_folder())) return std::nullopt;
    return snapshot(platform::x11::icons_folder());
}

ino_t inode_of(const fs::path& file) {
    struct stat status {};
    return ::lstat(file.c_str(), &status) == 0 ? status.st_ino : 0;
}

class ThemeMadeOnce : public DesktopTest {
protected:
    void set_scheme(const std::string& value, const fs::path& file) {
        auto scheme = desktop().open_cursor_scheme();
        ASSERT_TRUE(scheme);
        ASSERT_FALSE((*scheme)->set_string(value, file.string()));
    }
    void expect_shown(const std::string& name, const RgbaImage& image) {
        const auto shown = fresh_client_cursor(name);
        ASSERT_TRUE(shown) << name;
        EXPECT_EQ(shown->argb, x_pixels(image)) << name;
    }
};

TEST_F(ThemeMadeOnce, AReloadMakesAgainOnlyTheCursorsWhoseFilesChanged) {
    const RgbaImage arrow = marked_image(24, {10, 200, 30, 255});
    const RgbaImage hand = marked_image(24, {200, 10, 30, 255});
    const RgbaImage new_hand = marked_image(24, {20, 20, 220, 255});
    set_scheme("Arrow", write_cur("arrow.cur", arrow, 3, 4));
    set_scheme("Hand", write_cur("hand.cur", hand, 5, 6));
    ASSERT_FALSE(desktop().reload_system_cursors());
    const ino_t arrow_before = inode_of(theme_cursor("left_ptr"));
    const ino_t hand_before = inode_of(theme_cursor("hand2"));
    ASSERT_NE(arrow_before, 0u);

    // The same name with other contents is made again.
    write_cur("hand.cur", new_hand, 5, 6);
    ASSERT_FALSE(desktop().reload_system_cursors());

    EXPECT_EQ(inode_of(theme_cursor("left_ptr")), arrow_before);
    EXPECT_NE(inode_of(theme_cursor("hand2")), hand_before);
    expect_shown("left_ptr", arrow);
    expect_shown("pointer", new_hand);
}

TEST_F(ThemeMadeOnce, TheReloadTakesWhatWasMadeAheadWhichNoProgramSawBefore) {
    const RgbaImage arrow = marked_image(24, {10, 200, 30, 255});
    const fs::path file = write_cur("arrow.cur", arrow, 3, 4);
    const std::vector<platform::SchemeCursor> cursors{{OCR_NORMAL, file, {}}};
    const auto before = icons_listing();

    // Stopped at its first report, it leaves the folder as it was.
    EXPECT_EQ(desktop().prepare_reload(cursors, [](std::size_t, std::size_t) { return false; }),
              platform::Prepared::stopped);
    EXPECT_EQ(icons_listing(), before);

    std::vector<std::pair<std::size_t, std::size_t>> reports;
    ASSERT_EQ(desktop().prepare_reload(cursors,
                                       [&](std::size_t done, std::size_t total) {
                                           reports.emplace_back(done, total);
                                           return true;
                                       }),
              platform::Prepared::done);
    EXPECT_EQ(reports, (std::vector<std::pair<std::size_t, std::size_t>>{{1, 1}}));
    EXPECT_FALSE(fs::exists(platform::x11::icons_folder() / "Quorvel"));
    ino_t made = 0;
    for (const auto& entry : fs::directory_iterator(platform::x11::icons_folder())) {
        if (entry.path().filename().string().starts_with(".Quorvel-ahead-")) made = inode_of(entry.path() / "cursors" / "left_ptr");
    }
    ASSERT_NE(made, 0u);

    set_scheme("Arrow", file);
    ASSERT_FALSE(desktop().reload_system_cursors());
    EXPECT_EQ(inode_of(theme_cursor("left_ptr")), made);
    expect_shown("left_ptr", arrow);
    // Taken, the folder made ahead is gone.
    for (const auto& entry : fs::directory_iterator(platform::x11::icons_folder())) {
        EXPECT_FALSE(entry.path().filename().string().starts_with(".Quorvel")) << entry.path();
    }
}

// Made ahead in a home without an icons folder, applied, then taken away: the
// way back leaves the home as it found it, the folder made ahead for the
// theme included.
TEST_F(ThemeMadeOnce, TheWayBackTakesAwayAnIconsFolderMadeAheadForTheTheme) {
    const fs::path file = write_cur("arrow.cur", marked_image(24, {10, 200, 30, 255}), 3, 4);
    const fs::path icons = home() / ".icons";
    ASSERT_FALSE(fs::exists(icons));
    ASSERT_EQ(desktop().prepare_reload({{OCR_NORMAL, file, {}}}, [](std::size_t, std::size_t) { return true; }),
              platform::Prepared::done);
    ASSERT_TRUE(fs::exists(icons));

    ASSERT_TRUE(set_permanent_cursor(file, OCR_NORMAL));
    ASSERT_TRUE(fs::exists(icons / "Quorvel"));
    ASSERT_TRUE(restore_permanent_cursor());
    EXPECT_FALSE(fs::exists(icons));
}

}  // namespace
}  // namespace quorvel::testing
