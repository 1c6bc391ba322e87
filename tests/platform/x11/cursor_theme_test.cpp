// The persistent scheme on an X desktop: the Quorvel theme, the places that
// make it the user's theme, and restoring what was there before.

#include "tests/platform/x11/desktop_fixture.h"

#include "engine/cursor_kinds.h"
#include "engine/cursor_scheme.h"
#include "formats/ani_writer.h"
#include "formats/cur_writer.h"
#include "formats/cursor_sizes.h"
#include "formats/resample.h"
#include "platform/x11/connection.h"
#include "formats/xcursor_images.h"
#include "platform/x11/cursor_images.h"
#include "platform/x11/settings_text.h"
#include "platform/x11/theme.h"

#include <X11/Xcursor/Xcursor.h>

#include <fstream>
#include <iterator>

namespace quorvel::testing {
namespace {

namespace fs = std::filesystem;
using platform::x11::icons_folder;

// Makes cursors permanent on a test X server and checks where the choice is recorded: the default
// icon theme, the X resources, GNOME's keyfile and KDE's kcminputrc. The restore tests write the
// user's settings first, because the state found by set_permanent_cursor is what
// restore_permanent_cursor has to bring back. The resource helpers open a new connection for each
// call, so they see what the server holds and not a copy from an earlier connection. The last two
// tests read the theme's files through libXcursor to check sizes, hot spots, steps and delays.
class CursorThemeTest : public DesktopTest {
protected:
    // The theme's images for `name` as a new X client finds them.
    std::vector<std::uint32_t> theme_pixels(const char* name, const char* theme = "Quorvel") {
        // Asks for size 24 whatever the display says, so images compared with this result must be
        // 24 wide or come from the same call. A name that is not found gives an empty vector.
        XcursorImages* images = XcursorLibraryLoadImages(name, theme, 24);
        if (!images) return {};
        // Copied before the images are destroyed, which frees their pixels. Only the first image
        // is taken, enough for a still cursor.
        std::vector<std::uint32_t> pixels(images->images[0]->pixels,
                                          images->images[0]->pixels + images->images[0]->width * images->images[0]->height);
        XcursorImagesDestroy(images);
        return pixels;
    }

    std::optional<std::string> resource(const char* name) {
        // Kept in a variable so that the connection is still open while its resources are
        // searched.
        auto connection = platform::x11::Connection::open(server_.name());
        return platform::x11::resource_value(connection->resources(), name);
    }

    std::string resources() { return platform::x11::Connection::open(server_.name())->resources(); }

    void set_resources(const std::string& text) { platform::x11::Connection::open(server_.name())->set_resources(text); }

    fs::path gnome_keyfile() { return home() / ".config/glib-2.0/settings/keyfile"; }
};

TEST_F(CursorThemeTest, PermanentCursorBecomesTheUsersThemeAndRestoreBringsBackWhatWasThere) {
    const std::string index_before = "[Icon Theme]\nName=Mine\nInherits=whiteglass\n";
    // Without a final line feed, which the edits keep as the file's owner left it.
    const std::string kde_before = "[Mouse]\ncursorTheme=breeze_cursors\ncursorSize=24\n[Keyboard]\nRepeat=1";
    const std::string resources_before = "Xcursor.theme:\twhiteglass\nXft.dpi:\t96\n";
    const std::string gnome_before = "[org/gnome/desktop/interface]\ncursor-theme='whiteglass'\n";
    write_text(home() / ".icons/default/index.theme", index_before);
    write_text(home() / ".config/kcminputrc", kde_before);
    write_text(gnome_keyfile(), gnome_before);
    set_resources(resources_before);
    ::setenv("XDG_CURRENT_DESKTOP", "ubuntu:KDE", 1);
    // Taken before anything is replaced, as the picture the pointer must return to after the
    // restore.
    const PointerImage theme_arrow = pointer_image();
    // Drawn at the size the fixture's display and theme_pixels ask for.
    const RgbaImage image = marked_image(24, {200, 100, 0, 255});

    ASSERT_TRUE(set_permanent_cursor(write_cur("arrow.cur", image, 3, 4), OCR_NORMAL));

    // Four X names of the one arrow kind, so a single replacement has to answer to each of them.
    for (const char* name : {"left_ptr", "default", "arrow", "top_left_arrow"}) {
        EXPECT_EQ(theme_pixels(name), x_pixels(image)) << name;
    }
    // Kinds the scheme leaves empty come from the theme that was the user's.
    EXPECT_EQ(theme_pixels("xterm"), theme_pixels("xterm", "redglass"));
    // The user's Name and Inherits lines are gone from this file, so the restore cannot recover
    // them from it and needs the earlier text from elsewhere.
    EXPECT_EQ(text_of(home() / ".icons/default/index.theme"), "[Icon Theme]\nInherits=Quorvel\n");
    // Only the theme's line changes; the order of the lines, the tab and the resolution stay.
    EXPECT_EQ(resources(), "Xcursor.theme:\tQuorvel\nXft.dpi:\t96\n");
    // The single quotes are part of the stored value, as GNOME writes strings in its keyfile.
    EXPECT_EQ(platform::x11::ini_value(text_of(gnome_keyfile()), "org/gnome/desktop/interface", "cursor-theme"),
              "'Quorvel'");
    EXPECT_EQ(text_of(home() / ".config/kcminputrc"), "[Mouse]\ncursorTheme=Quorvel\ncursorSize=24\n[Keyboard]\nRepeat=1");
    // The pointer already on the screen changes too, not just the cursors that new clients load.
    EXPECT_EQ(pointer_image().argb, x_pixels(image));

    ASSERT_TRUE(restore_permanent_cursor());
    EXPECT_FALSE(fs::exists(icons_folder() / "Quorvel"));
    EXPECT_EQ(text_of(home() / ".icons/default/index.theme"), index_before);
    EXPECT_EQ(resources(), resources_before);
    // Compared by value, unlike the other settings, which must return character for character.
    EXPECT_EQ(platform::x11::ini_value(text_of(gnome_keyfile()), "org/gnome/desktop/interface", "cursor-theme"),
              "'whiteglass'");
    EXPECT_EQ(text_of(home() / ".config/kcminputrc"), kde_before);
    EXPECT_EQ(pointer_image(), theme_arrow);
}

TEST_F(CursorThemeTest, RestoringWhatWasNeverSetLeavesTheUsersSettingsAlone) {
    // A restore with nothing to undo counts as success, and must not create files or resources on
    // the way.
    ASSERT_TRUE(restore_permanent_cursor());
    EXPECT_FALSE(fs::exists(home() / ".icons"));
    EXPECT_EQ(resource("Xcursor.theme"), std::nullopt);
    EXPECT_FALSE(fs::exists(gnome_keyfile()));
}

TEST_F(CursorThemeTest, RestoreTakesAwayWhatTheThemeAddedAndNothingElse) {
    // A KDE session with no cursor settings yet, and resources that end
    // without a line feed.
    ::setenv("XDG_CURRENT_DESKTOP", "KDE", 1);
    const std::string resources_before = "Xft.dpi:\t96";
    set_resources(resources_before);

    ASSERT_TRUE(set_permanent_cursor(write_cur("arrow.cur", marked_image(32, {1, 2, 3, 255}), 0, 0), OCR_NORMAL));
    // The file did not exist, so it holds just the section and key that the theme needs, and the
    // restore below removes it whole.
    EXPECT_EQ(text_of(home() / ".config/kcminputrc"), "[Mouse]\ncursorTheme=Quorvel\n");
    // The added line needs a line feed before it, and the text still ends without one. The restore
    // must take that separating line feed away as well, or the comparison with the earlier text
    // fails.
    EXPECT_EQ(resources(), "Xft.dpi:\t96\nXcursor.theme:\tQuorvel");

    ASSERT_TRUE(restore_permanent_cursor());
    EXPECT_FALSE(fs::exists(home() / ".config/kcminputrc"));
    EXPECT_EQ(resources(), resources_before);
    // The folder made for index.theme has to go too, not only the file in it.
    EXPECT_FALSE(fs::exists(home() / ".icons/default"));
}

// GNOME's setting as the user left it in the settings file: absent, it
// follows the default, and a restore must leave it so.
struct GnomeSetting {
    // Becomes part of the test's name, so it must be unique and made of letters and digits.
    const char* name;
    const char* keyfile;  // null: no settings file
    // Quotes included, as ini_value returns it; nullopt means the key must be absent, which
    // differs from an empty value.
    std::optional<std::string> after_restore;
};

// CursorThemeTest takes no parameter, so the interface adds one while its helpers stay usable
// here.
class GnomeRestoreTest : public CursorThemeTest, public ::testing::WithParamInterface<GnomeSetting> {};

TEST_P(GnomeRestoreTest, PutsBackTheUsersValueOrNone) {
    if (GetParam().keyfile) write_text(gnome_keyfile(), GetParam().keyfile);
    ASSERT_TRUE(set_permanent_cursor(write_cur("arrow.cur", marked_image(32, {1, 2, 3, 255}), 0, 0), OCR_NORMAL));
    // Shows that the setting was really changed; otherwise the check after the restore could pass
    // with nothing done.
    ASSERT_EQ(platform::x11::ini_value(text_of(gnome_keyfile()), "org/gnome/desktop/interface", "cursor-theme"),
              "'Quorvel'");
    ASSERT_TRUE(restore_permanent_cursor());
    EXPECT_EQ(platform::x11::ini_value(text_of(gnome_keyfile()), "org/gnome/desktop/interface", "cursor-theme"),
              GetParam().after_restore);
}

// No file, a file without the key, and a file with it. The middle case shows that a missing key is
// told apart from a missing file, and that the section being there does not count as a value.
INSTANTIATE_TEST_SUITE_P(
    Settings, GnomeRestoreTest,
    ::testing::Values(GnomeSetting{"NeverSet", nullptr, std::nullopt},
                      GnomeSetting{"OtherKeysOnly", "[org/gnome/desktop/interface]\nfont-name='Sans 11'\n", std::nullopt},
                      GnomeSetting{"SetByTheUser", "[org/gnome/desktop/interface]\ncursor-theme='whiteglass'\n",
                                   "'whiteglass'"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CursorThemeTest, ThemeHoldsEveryPointerSizeAndTheFilesLargerOnes) {
    // No 24, 64 or 96 in the file, and a 16 the theme has no use for.
    const std::vector<RgbaImage> sizes{marked_image(16, {1, 0, 0, 255}), marked_image(32, {2, 0, 0, 255}),
                                       marked_image(48, {3, 0, 0, 255}), marked_image(256, {4, 0, 0, 255})};
    // Each image has its own red level, so the pixels tell which one a stored size was made from.
    ASSERT_TRUE(set_permanent_cursor(write_file("hand.cur", multi_size_cur(sizes)), OCR_HAND));

    // Each size made from the file's image of that size, else from the
    // nearest larger one; multi_size_cur puts image i's hot spot at (i + 1, i + 2).
    const struct {
        int size;
        // Index into sizes, so 1 is the 32 image and 3 the 256 one.
        std::size_t source;
    } expected[] = {{24, 1}, {32, 1}, {48, 2}, {64, 3}, {96, 3}, {256, 3}};
    // Loads every stored image in the file's order, which is why the loop can match them to the
    // table by position.
    XcursorImages* stored = XcursorFilenameLoadAllImages((icons_folder() / "Quorvel/cursors/hand2").c_str());
    ASSERT_NE(stored, nullptr);
    // Six images from a file of four: 24, 64 and 96 are added, 16 is dropped, and 256 is kept as
    // it is.
    ASSERT_EQ(stored->nimage, static_cast<int>(std::size(expected)));
    for (int i = 0; i < stored->nimage; ++i) {
        const XcursorImage& image = *stored->images[i];
        const auto [size, source] = expected[i];
        const RgbaImage& from = sizes[source];
        EXPECT_EQ(static_cast<int>(image.size), size);
        // An image of the right size must be stored unchanged; only the others are resampled. For
        // 24 the source is the 32 image shrunk, although 16 is just as near.
        EXPECT_EQ(std::vector<std::uint32_t>(image.pixels, image.pixels + image.width * image.height),
                  x_pixels(from.width() == size ? from : resize_lanczos3(from, size, size)))
            << size;
        // The hot spot moves with the scaling: source 3 has its x at 4 of 256, which is 1 at size
        // 64.
        EXPECT_EQ(image.xhot, scale_hot_spot(static_cast<int>(source) + 1, from.width(), size)) << size;
        EXPECT_EQ(image.yhot, scale_hot_spot(static_cast<int>(source) + 2, from.width(), size)) << size;
    }
    XcursorImagesDestroy(stored);
    // Other names of the kind are links to one file. The target is a bare name, so it is looked up
    // in the link's own folder.
    EXPECT_EQ(fs::read_symlink(icons_folder() / "Quorvel/cursors/pointer"), "hand2");
}

TEST_F(CursorThemeTest, AnimatedCursorKeepsEveryStepAndDelayInTheTheme) {
    // Three shades, one per frame, so that a lost or reordered step shows in the pixels below.
    const std::vector<std::vector<std::uint8_t>> frames{encode_cur(marked_image(32, {1, 1, 1, 255}), 0, 0).bytes,
                                                        encode_cur(marked_image(32, {2, 2, 2, 255}), 0, 0).bytes,
                                                        encode_cur(marked_image(32, {3, 3, 3, 255}), 0, 0).bytes};
    ASSERT_TRUE(set_permanent_cursor(write_file("wait.ani", encode_ani(frames, 9)), OCR_WAIT));
    const auto file = icons_folder() / "Quorvel/cursors/watch";

    XcursorImages* stored = XcursorFilenameLoadAllImages(file.c_str());
    ASSERT_NE(stored, nullptr);
    // The frames hold only a 32 image, yet all three steps must be present at every theme size.
    EXPECT_EQ(stored->nimage, 3 * static_cast<int>(XCURSOR_THEME_SIZES.size()));
    // A jiffy is a sixtieth of a second: 9 * 1000 / 60 = 150 ms.
    for (int i = 0; i < stored->nimage; ++i) EXPECT_EQ(stored->images[i]->delay, 150u);  // 9 jiffies
    XcursorImagesDestroy(stored);
    // 32 is the frames' own size, so their colours arrive without resampling and can be compared
    // exactly.
    XcursorImages* played = XcursorFilenameLoadImages(file.c_str(), 32);
    ASSERT_NE(played, nullptr);
    ASSERT_EQ(played->nimage, 3);
    for (int i = 0; i < played->nimage; ++i) {
        // Step 0 expects 0xff010101, step 1 0xff020202 and step 2 0xff030303; at full alpha,
        // premultiplying leaves the colours as they are.
        EXPECT_EQ(played->images[i]->pixels[2], 0xff000000u + 0x010101u * static_cast<unsigned>(i + 1));
    }
    XcursorImagesDestroy(played);
}

}  // namespace
}  // namespace quorvel::testing
