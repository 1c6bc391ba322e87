// A reload makes only what it must: a cursor whose file is unchanged is
// taken from the theme in place, and what was made ahead of the reload, off
// the window's thread, is taken from there; making ahead changes nothing any
// program sees, and stopping it leaves nothing behind.

#include "tests/platform/x11/fresh_client.h"

#include "engine/cursor_kinds.h"
#include "engine/cursor_scheme.h"
#include "engine/diagnostics.h"
#include "formats/ani_writer.h"
#include "formats/cur_writer.h"
#include "platform/x11/theme.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <thread>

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

// The folder prepare_reload made its cursors in.
fs::path made_ahead_folder() {
    for (const auto& entry : fs::directory_iterator(platform::x11::icons_folder())) {
        if (entry.path().filename().string().starts_with(".Quorvel-ahead-")) return entry.path();
    }
    return {};
}

class ThemeMadeOnce : public DesktopTest {
protected:
    bool prepare(const std::vector<platform::SchemeCursor>& cursors) {
        return desktop().prepare_reload(cursors, [](std::size_t, std::size_t) { return true; }) ==
               platform::Prepared::done;
    }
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

// An animation of large frames, larger than any settings file, is told
// unchanged by its bytes as well.
TEST_F(ThemeMadeOnce, ALargeAnimationUnchangedIsTakenNotMadeAgain) {
    std::vector<std::vector<std::uint8_t>> frames;
    for (int frame = 0; frame < 5; ++frame) {
        const auto colour = static_cast<std::uint8_t>(40 * frame);
        frames.push_back(encode_cur(marked_image(256, {colour, 100, 30, 255}), 3, 4).bytes);
    }
    const fs::path busy = write_file("busy.ani", encode_ani(frames, 6));
    ASSERT_GT(fs::file_size(busy), std::uintmax_t{1} << 20);
    set_scheme("Wait", busy);
    ASSERT_FALSE(desktop().reload_system_cursors());
    const ino_t before = inode_of(theme_cursor("watch"));
    ASSERT_NE(before, 0u);
    ASSERT_FALSE(desktop().reload_system_cursors());
    EXPECT_EQ(inode_of(theme_cursor("watch")), before);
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
    const ino_t made = inode_of(made_ahead_folder() / "cursors" / "left_ptr");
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

// The folder made ahead goes into place whole when it holds just the
// scheme's cursors, made from what the scheme's files hold now; otherwise
// the theme is put together, and the cursors made ahead are only taken
// where their files are unchanged.
TEST_F(ThemeMadeOnce, TheFolderMadeAheadIsTheThemeOnlyWhenItHoldsTheSchemeAsItsFilesAreNow) {
    const RgbaImage arrow = marked_image(24, {10, 200, 30, 255});
    const RgbaImage hand = marked_image(24, {200, 10, 30, 255});
    const RgbaImage new_hand = marked_image(24, {20, 20, 220, 255});
    const RgbaImage text = marked_image(24, {90, 90, 90, 255});
    struct Case {
        const char* name;
        bool rewrite_hand;  // after making ahead, at the same size
        std::vector<std::pair<std::string, std::string>> scheme;  // value, file
        bool whole;
        std::vector<std::pair<std::string, const RgbaImage*>> shown;
        std::vector<std::string> absent;
    };
    const Case cases[] = {
        {"as made", false, {{"Arrow", "arrow.cur"}, {"Hand", "hand.cur"}}, true,
         {{"left_ptr", &arrow}, {"hand2", &hand}}, {"xterm"}},
        {"another file of the same bytes", false, {{"Arrow", "arrow.cur"}, {"Hand", "hand copy.cur"}}, true,
         {{"hand2", &hand}}, {}},
        {"a file rewritten since", true, {{"Arrow", "arrow.cur"}, {"Hand", "hand.cur"}}, false,
         {{"left_ptr", &arrow}, {"hand2", &new_hand}}, {}},
        {"a kind more", false, {{"Arrow", "arrow.cur"}, {"Hand", "hand.cur"}, {"IBeam", "text.cur"}}, false,
         {{"hand2", &hand}, {"xterm", &text}}, {}},
        {"a kind fewer", false, {{"Arrow", "arrow.cur"}}, false, {{"left_ptr", &arrow}}, {"hand2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(restore_permanent_cursor());
        const fs::path arrow_file = write_cur("arrow.cur", arrow, 3, 4);
        const fs::path hand_file = write_cur("hand.cur", hand, 5, 6);
        write_cur("hand copy.cur", hand, 5, 6);
        write_cur("text.cur", text, 7, 8);
        ASSERT_TRUE(prepare({{OCR_NORMAL, arrow_file, {}}, {OCR_HAND, hand_file, {}}}));
        const ino_t made = inode_of(made_ahead_folder());
        ASSERT_NE(made, 0u);
        if (c.rewrite_hand) write_cur("hand.cur", new_hand, 5, 6);
        for (const char* value : {"Arrow", "Hand", "IBeam"}) set_scheme(value, "");
        for (const auto& [value, file] : c.scheme) set_scheme(value, hand_file.parent_path() / file);

        ASSERT_FALSE(desktop().reload_system_cursors());
        EXPECT_EQ(inode_of(platform::x11::icons_folder() / "Quorvel") == made, c.whole);
        for (const auto& [name, image] : c.shown) expect_shown(name, *image);
        for (const auto& name : c.absent) EXPECT_FALSE(fs::exists(fs::symlink_status(theme_cursor(name)))) << name;
    }
}

// Files changed over a second before they were made ahead are known
// unchanged by their place, size and times, not read again; changed after,
// at the same size, even with the modification time set back, or replaced
// by a pipe, they are read again: the store refuses one no longer a cursor
// without waiting on a pipe, and the theme shows what a rewritten one holds.
TEST_F(ThemeMadeOnce, ASettledFileChangedAfterItWasMadeAheadIsReadAgain) {
    const RgbaImage arrow = marked_image(24, {10, 200, 30, 255});
    const RgbaImage hand = marked_image(24, {200, 10, 30, 255});
    const RgbaImage new_hand = marked_image(24, {20, 20, 220, 255});
    const fs::path arrow_file = write_cur("arrow.cur", arrow, 3, 4);
    const fs::path hand_file = write_cur("hand.cur", hand, 5, 6);
    const fs::path busy_file = write_cur("busy.cur", hand, 5, 6);
    const fs::path text_file = write_cur("text.cur", hand, 5, 6);
    std::vector<std::uint8_t> damaged(fs::file_size(busy_file), 0x5a);
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    ASSERT_TRUE(prepare({{OCR_NORMAL, arrow_file, {}}, {OCR_HAND, hand_file, {}}, {OCR_WAIT, busy_file, {}}, {OCR_IBEAM, text_file, {}}}));
    EXPECT_TRUE(desktop().cursor_read_ahead(arrow_file));

    struct stat before {};
    ASSERT_EQ(::stat(hand_file.c_str(), &before), 0);
    write_cur("hand.cur", new_hand, 5, 6);
    const timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, hand_file.c_str(), times, 0), 0);
    write_file("busy.cur", damaged);
    fs::remove(text_file);
    ASSERT_EQ(::mkfifo(text_file.c_str(), 0600), 0);
    EXPECT_FALSE(desktop().cursor_read_ahead(hand_file));
    EXPECT_FALSE(desktop().cursor_read_ahead(busy_file));

    RecordingSink lines;
    const auto stored = store_permanent_cursors(
        {{arrow_file, OCR_NORMAL}, {hand_file, OCR_HAND}, {busy_file, OCR_WAIT}, {text_file, OCR_IBEAM}}, lines);
    ASSERT_EQ(stored.size(), 4u);
    EXPECT_TRUE(stored[0].ok());
    EXPECT_TRUE(stored[1].ok());
    // Refused as the reader refuses them: bytes that are no cursor, and a
    // pipe where a file was.
    for (const std::size_t refused : {2, 3}) {
        ASSERT_FALSE(stored[refused].ok());
        EXPECT_EQ(stored[refused].failure().kind, FailureKind::unsupported);
    }
    ASSERT_FALSE(desktop().reload_system_cursors());
    expect_shown("left_ptr", arrow);
    expect_shown("hand2", new_hand);
    EXPECT_FALSE(fs::exists(fs::symlink_status(theme_cursor("watch"))));
    EXPECT_FALSE(fs::exists(fs::symlink_status(theme_cursor("xterm"))));
}

// Applying a theme again makes ahead only what changed: an unchanged
// cursor of the theme in place is linked, and goes on into the new theme.
TEST_F(ThemeMadeOnce, MakingAheadTakesTheUnchangedCursorsOfTheThemeInPlace) {
    const fs::path arrow = write_cur("arrow.cur", marked_image(24, {10, 200, 30, 255}), 3, 4);
    const fs::path hand = write_cur("hand.cur", marked_image(24, {200, 10, 30, 255}), 5, 6);
    set_scheme("Arrow", arrow);
    set_scheme("Hand", hand);
    ASSERT_FALSE(desktop().reload_system_cursors());
    const ino_t arrow_before = inode_of(theme_cursor("left_ptr"));
    const ino_t hand_before = inode_of(theme_cursor("hand2"));

    const RgbaImage new_hand = marked_image(24, {20, 20, 220, 255});
    write_cur("hand.cur", new_hand, 5, 6);
    ASSERT_TRUE(prepare({{OCR_NORMAL, arrow, {}}, {OCR_HAND, hand, {}}}));
    EXPECT_EQ(inode_of(made_ahead_folder() / "cursors" / "left_ptr"), arrow_before);
    EXPECT_NE(inode_of(made_ahead_folder() / "cursors" / "hand2"), hand_before);
    ASSERT_FALSE(desktop().reload_system_cursors());
    EXPECT_EQ(inode_of(theme_cursor("left_ptr")), arrow_before);
    expect_shown("pointer", new_hand);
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
