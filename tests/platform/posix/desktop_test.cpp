// The POSIX stand-in as a simulated Windows desktop: its state files, the
// codes its cursor loader gives, and attributes in user.DOSATTRIB.

#include "formats/cur_writer.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <sys/xattr.h>

namespace fs = std::filesystem;
using namespace quorvel::platform;
using quorvel::testing::TempFolder;

namespace {

// A file that cannot be opened reads as empty text, just as an empty file does.
std::string read_text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// getxattr adds no terminator, so the string is built from the returned length. A missing
// attribute, or a value longer than the buffer, gives -1 and so an empty string.
std::string dosattrib(const fs::path& path) {
    char text[32] = {};
    const ssize_t length = ::getxattr(path.c_str(), "user.DOSATTRIB", text, sizeof(text));
    return length > 0 ? std::string(text, static_cast<std::size_t>(length)) : std::string();
}

// Every test gets a desktop of its own: the state folder points into it.
class SimulatedDesktop : public ::testing::Test {
protected:
    SimulatedDesktop() {
        const char* saved = std::getenv("XDG_STATE_HOME");
        // Copied into a string before setenv runs, because setenv may invalidate the pointer
        // getenv returned.
        if (saved) saved_state_ = saved;
        ::setenv("XDG_STATE_HOME", folder.path().c_str(), 1);
    }
    // The destructor body runs before the members are destroyed, so the variable stops naming the
    // folder before the folder object goes.
    ~SimulatedDesktop() override {
        if (saved_state_) {
            ::setenv("XDG_STATE_HOME", saved_state_->c_str(), 1);
        } else {
            ::unsetenv("XDG_STATE_HOME");
        }
    }

    fs::path cursor_file(const std::string& name) {
        const auto path = folder / name;
        const auto encoded = quorvel::encode_cur(quorvel::RgbaImage(32, 32, {255, 0, 0, 255}), 5, 7);
        // The call returns an optional error, so EXPECT_FALSE here means success. The same reading
        // applies to the other calls below that hand back an optional error.
        EXPECT_FALSE(write_file_atomically(path, encoded.bytes));
        return path;
    }

    fs::path state(const std::string& name) const { return folder / "quorvel-desktop" / name; }

    TempFolder folder;

private:
    // Empty when the variable was unset, which is restored differently from a variable set to an
    // empty string.
    std::optional<std::string> saved_state_;
};

}  // namespace

TEST_F(SimulatedDesktop, LoadFailuresCarryTheCodesOfTheWindowsLoader) {
    fs::create_directory(folder / "folder.cur");
    std::ofstream(folder / "empty.cur").flush();
    std::ofstream(folder / "corrupt.cur") << "RIFF, but not really";
    const auto truncated = cursor_file("truncated.cur");
    // Keeps the start of a real cursor file, so this case gets further than corrupt.cur, whose
    // first bytes are already wrong.
    fs::resize_file(truncated, 100);
    struct Case {
        const char* name;
        int code;
    };
    // Missing file and missing parent folder have separate codes, 2 and 3. Files with contents
    // that do not load as a cursor carry code 0, which leaves the message as the sole explanation;
    // hence the check that it is never empty.
    for (const Case& c : {Case{"absent.cur", 2}, Case{"no-folder/x.cur", 3}, Case{"folder.cur", 5},
                          Case{"empty.cur", 1006}, Case{"corrupt.cur", 0}, Case{"truncated.cur", 0}}) {
        const auto loaded = native().load_cursor_file(folder / c.name);
        ASSERT_FALSE(loaded) << c.name;
        EXPECT_EQ(loaded.error().code, c.code) << c.name;
        EXPECT_FALSE(loaded.error().message.empty()) << c.name;
    }
}

TEST_F(SimulatedDesktop, EachLoadIsAHandleOfItsOwnThatTheSystemTakesOverOnce) {
    const auto cursor = cursor_file("arrow.cur");
    const auto first = native().load_cursor_file(cursor);
    const auto second = native().load_cursor_file(cursor);
    ASSERT_TRUE(first && second);
    EXPECT_NE(*first, *second);

    // A successful replacement hands the handle over to the system, so the second use of the same
    // handle below must fail with 1402 even though the kind it names is valid.
    ASSERT_FALSE(native().replace_system_cursor(*first, 32649));
    EXPECT_NE(read_text(state("live-cursors")).find("Hand=" + cursor.string() + "\n"), std::string::npos);
    const auto reused = native().replace_system_cursor(*first, 32512);
    ASSERT_TRUE(reused);
    EXPECT_EQ(reused->code, 1402);

    // The second handle is still unused here, so the refusal is about the kind, 4242, and gets 87
    // instead of the 1402 of a spent handle.
    const auto unknown_kind = native().replace_system_cursor(*second, 4242);
    ASSERT_TRUE(unknown_kind);
    EXPECT_EQ(unknown_kind->code, 87);
    native().destroy_cursor(*second);
    EXPECT_EQ(native().replace_system_cursor(*second, 32512)->code, 1402);
}

TEST_F(SimulatedDesktop, ACopyIsAHandleOfItsOwnForTheSameFile) {
    const auto cursor = cursor_file("arrow.cur");
    const auto loaded = native().load_cursor_file(cursor);
    ASSERT_TRUE(loaded);
    const auto copy = native().copy_cursor(*loaded);
    ASSERT_TRUE(copy);
    EXPECT_NE(*copy, *loaded);

    // The original is handed over first, so the copy is used at a time when the handle it came
    // from is already spent.
    ASSERT_FALSE(native().replace_system_cursor(*loaded, 32512));
    ASSERT_FALSE(native().replace_system_cursor(*copy, 32649)) << "the copy outlives the original";
    const auto live = read_text(state("live-cursors"));
    EXPECT_NE(live.find("Arrow=" + cursor.string() + "\n"), std::string::npos);
    EXPECT_NE(live.find("Hand=" + cursor.string() + "\n"), std::string::npos);
    EXPECT_EQ(native().copy_cursor(*loaded).error().code, 1402) << "the system owns it now";
}

TEST_F(SimulatedDesktop, ANewDesktopHasAnEmptySchemeAndAReloadCopiesItOverTheLiveTable) {
    const auto cursor = cursor_file("arrow.cur");
    // Changes the live table alone: Arrow gets a path there while its entry in the scheme stays
    // empty. The reload further down relies on this difference.
    ASSERT_FALSE(native().replace_system_cursor(*native().load_cursor_file(cursor), 32512));
    EXPECT_NE(read_text(state("live-cursors")).find("Arrow=" + cursor.string()), std::string::npos);
    // rfind with position 0 can match nowhere but at the start, so this tests for a prefix without
    // searching the rest of the text.
    EXPECT_EQ(read_text(state("cursor-scheme")).rfind("Arrow=\nHand=\nCrosshair=\n", 0), 0u);

    {
        auto key = native().open_cursor_scheme();
        ASSERT_TRUE(key);
        // The lower-case name must land in the existing Hand entry. The value is
        // /themes/a=b\c.cur, and the state file escapes both special characters, so it is stored
        // as /themes/a\=b\\c.cur.
        ASSERT_FALSE((*key)->set_string("hand", "/themes/a=b\\c.cur"));
    }
    ASSERT_FALSE(native().reload_system_cursors());
    const std::string live = read_text(state("live-cursors"));
    EXPECT_EQ(live, read_text(state("cursor-scheme")));
    EXPECT_NE(live.find("Arrow=\n"), std::string::npos) << "the reload undoes the replacement";
    EXPECT_NE(live.find("Hand=/themes/a\\=b\\\\c.cur\n"), std::string::npos) << "names ignore case";
}

TEST_F(SimulatedDesktop, TheSchemeKeyCanBeRefusedOrMissing) {
    // A reload on a new desktop creates the state files, which gives the next line a scheme file
    // to restrict.
    ASSERT_FALSE(native().reload_system_cursors());
    // Leaves the file readable but without write permission, so what is refused is opening the key
    // for writing.
    fs::permissions(state("cursor-scheme"), fs::perms::owner_read | fs::perms::group_read);
    const auto refused = native().open_cursor_scheme();
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().code, 5);
    EXPECT_TRUE(refused.error().access_denied);

    // Something that is not a file where the key's file belongs: the key is
    // missing, and that is not for the program to mend.
    fs::remove(state("cursor-scheme"));
    fs::create_directory(state("cursor-scheme"));
    const auto missing = native().open_cursor_scheme();
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().code, 2);
    // The reload fails as well and does not put a file in the folder's place, unlike the case of a
    // scheme file that is simply absent, which is made again.
    EXPECT_EQ(native().reload_system_cursors()->code, 2);
}

// A desktop that lost one or both of its files, to a full disk or a user's
// tidying, makes them again: setting, reloading and writing the scheme work.
TEST_F(SimulatedDesktop, AMissingStateFileIsMadeAgain) {
    const auto cursor = cursor_file("arrow.cur");
    struct Case {
        const char* name;
        void (*damage)(const fs::path& state_folder);
        bool live_table_from_the_scheme;  // the scheme survived, the live table did not
    };
    // Hand shows up in the live table when that table had to be rebuilt from a surviving scheme.
    // With the scheme removed, the old live table stays, and it never received the Hand path, so
    // the flag is false there too.
    const Case cases[] = {
        {"an empty folder", [](const fs::path& f) { fs::remove(f / "cursor-scheme"); fs::remove(f / "live-cursors"); }, false},
        {"no live table", [](const fs::path& f) { fs::remove(f / "live-cursors"); }, true},
        {"no scheme", [](const fs::path& f) { fs::remove(f / "cursor-scheme"); }, false},
        {"a dangling link for the live table",
         [](const fs::path& f) {
             fs::remove(f / "live-cursors");
             fs::create_symlink(f / "gone", f / "live-cursors");
         },
         true},
    };
    for (const Case& c : cases) {
        // Each case starts from no state at all, so damage done by one cannot reach the next.
        fs::remove_all(folder / "quorvel-desktop");
        ASSERT_FALSE(native().reload_system_cursors()) << c.name;
        {
            auto key = native().open_cursor_scheme();
            ASSERT_TRUE(key) << c.name;
            // No reload follows, so the Hand path is in the scheme file but not yet in the live
            // table. That is what lets the later check tell a rebuilt table from the old one.
            ASSERT_FALSE((*key)->set_string("Hand", "/themes/hand.cur")) << c.name;
        }
        c.damage(folder / "quorvel-desktop");

        const auto loaded = native().load_cursor_file(cursor);
        ASSERT_TRUE(loaded) << c.name;
        // The replacement has to work on the damaged folder and leave both files in place.
        const auto replaced = native().replace_system_cursor(*loaded, 32512);
        // The streamed text is evaluated on failure alone, when replaced does hold an error to
        // read the code from.
        EXPECT_FALSE(replaced) << c.name << ": " << replaced->code;
        // symlink_status does not follow links, so a link left in place would fail here even if it
        // led to a regular file.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(state("cursor-scheme")))) << c.name;
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(state("live-cursors")))) << c.name;
        const std::string live = read_text(state("live-cursors"));
        EXPECT_NE(live.find("Arrow=" + cursor.string() + "\n"), std::string::npos) << c.name;
        // Writing through the dangling link would have created its target, so this shows that the
        // link itself was replaced.
        EXPECT_FALSE(fs::exists(folder / "quorvel-desktop" / "gone")) << c.name;
        EXPECT_EQ(live.find("Hand=/themes/hand.cur\n") != std::string::npos, c.live_table_from_the_scheme) << c.name;

        // The repaired files must also serve the other two uses, reloading and writing the scheme.
        EXPECT_FALSE(native().reload_system_cursors()) << c.name;
        auto key = native().open_cursor_scheme();
        ASSERT_TRUE(key) << c.name;
        EXPECT_FALSE((*key)->set_string("Wait", "/themes/wait.cur")) << c.name;
    }
}

TEST_F(SimulatedDesktop, HiddenAndSystemLiveInDosAttribAndReadOnlyInThePermissions) {
    const auto ini = folder / "desktop.ini";
    std::ofstream(ini) << "x";
    // 7 is read-only 1, hidden 2 and system 4. The extended attribute keeps 2 + 4 as 0x6, and
    // read-only becomes the loss of the write permissions; reading puts the parts together to 7
    // again.
    ASSERT_FALSE(native().set_file_attributes(ini, 7));
    EXPECT_EQ(*native().file_attributes(ini), 7u);
    EXPECT_EQ(dosattrib(ini), "0x6");
    EXPECT_EQ(fs::status(ini).permissions() & (fs::perms::owner_write | fs::perms::group_write), fs::perms::none);

    // Clearing must undo both halves: the stored value goes, and the file no longer reads as
    // read-only. The result is ATTRIBUTE_NORMAL, not a bare zero.
    ASSERT_FALSE(native().set_file_attributes(ini, ATTRIBUTE_NORMAL));
    EXPECT_EQ(dosattrib(ini), "");
    EXPECT_EQ(*native().file_attributes(ini), ATTRIBUTE_NORMAL);
}

TEST_F(SimulatedDesktop, AFoldersReadOnlyBitIsKeptWithoutTouchingItsPermissions) {
    const auto target = folder / "icons";
    fs::create_directory(target);
    const auto permissions = fs::status(target).permissions();
    const auto before = native().file_attributes(target);
    ASSERT_TRUE(before);
    EXPECT_EQ(*before, 16u);
    // 16 | 4 | 1 is 21. The folder bit 16 is not stored, which leaves 0x5 in the extended
    // attribute. Read-only is stored here, unlike for a file, because taking write permission from
    // a folder would stop files being created in it.
    ASSERT_FALSE(native().set_file_attributes(target, *before | 4 | 1));
    EXPECT_EQ(*native().file_attributes(target), 21u);
    EXPECT_EQ(dosattrib(target), "0x5");
    EXPECT_EQ(fs::status(target).permissions(), permissions);
}

// A desktop.ini that is a link to a read-only file elsewhere: neither reading
// nor setting the link's attributes may reach that file.
TEST_F(SimulatedDesktop, AttributesOfALinkAreTheLinksOwnAndNeverTheTargets) {
    const auto outside = folder / "elsewhere.txt";
    std::ofstream(outside) << "keep";
    // Gives the target attributes that the link must not show, and a read-only state that setting
    // the link to normal would undo if it reached the target.
    ASSERT_FALSE(native().set_file_attributes(outside, ATTRIBUTE_READONLY | ATTRIBUTE_HIDDEN));
    // Taken after the target became read-only, so the later comparison expects the write
    // permissions to be still missing.
    const auto target_mode = fs::status(outside).permissions();
    const auto link = folder / "desktop.ini";
    fs::create_symlink(outside, link);

    // The exact value matters: a read-only or hidden bit here would have come from the target.
    EXPECT_EQ(*native().file_attributes(link), ATTRIBUTE_REPARSE_POINT);
    for (const std::uint32_t attributes : {ATTRIBUTE_NORMAL, ATTRIBUTE_HIDDEN | ATTRIBUTE_SYSTEM, ATTRIBUTE_READONLY}) {
        const auto refused = native().set_file_attributes(link, attributes);
        // Setting normal on a link succeeds and changes nothing on the target; any of the other
        // values must return an error, not be dropped silently.
        EXPECT_EQ(refused.has_value(), attributes != ATTRIBUTE_NORMAL) << attributes;
    }
    EXPECT_EQ(fs::status(outside).permissions(), target_mode);
    EXPECT_EQ(dosattrib(outside), "0x2");
    EXPECT_EQ(read_text(outside), "keep");
}

// The link's own name, never what it leads to, so a folder planted as a link
// is seen as one. A trailing slash makes the system follow the link, which is
// why callers check the name without it.
TEST_F(SimulatedDesktop, LinkInfoSeesTheLinkItselfUnlessNamedWithATrailingSlash) {
    const auto target = folder / "target";
    fs::create_directory(target);
    fs::create_directory_symlink(target, folder / "link");
    // The target does not exist, so a lookup that followed the link would fail instead of giving
    // link information.
    fs::create_symlink(folder / "absent", folder / "dangling");
    for (const char* name : {"link", "dangling"}) {
        auto info = native().link_info(folder / name);
        ASSERT_TRUE(info) << name;
        EXPECT_TRUE(info->symbolic) << name;
    }
    EXPECT_FALSE(native().link_info(folder / "link/")->symbolic);
}

TEST_F(SimulatedDesktop, CountsAsElevatedAndHasNoShellLinks) {
    EXPECT_TRUE(native().is_elevated());
    // The returned value is the reason shell links are unavailable, so holding one is the expected
    // outcome here.
    const auto facility = native().shortcut_facility();
    ASSERT_TRUE(facility);
    EXPECT_NE(facility->message.find("IShellLinkW"), std::string::npos);
    // True means an error came back: changing a shortcut must report failure, not pretend to have
    // worked.
    EXPECT_TRUE(native().set_shortcut_icon(folder / "a.lnk", folder / "a.ico", 0));
}
