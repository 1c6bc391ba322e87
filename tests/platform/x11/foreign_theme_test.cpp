// A theme folder named Quorvel that this program did not write is someone
// else's: applying a scheme refuses to replace it, naming it, and restoring
// never removes it.

#include "tests/platform/x11/desktop_fixture.h"

#include "platform/x11/connection.h"
#include "platform/x11/settings_text.h"
#include "platform/x11/theme.h"

#include <cerrno>
#include <fstream>
#include <functional>

namespace quorvel::testing {
namespace {

namespace fs = std::filesystem;
using platform::x11::icons_folder;

// What this program marks its own theme with, copied by hand in part or whole.
constexpr const char* MARKED_INDEX = "[Icon Theme]\nName=Quorvel\nX-Quorvel-Generated=true\n";
// The theme's second mark. The cases below give a real folder at most one of the two marks, or put
// both behind a link, so that neither mark alone nor a linked folder passes as the program's own.
constexpr const char* MARK_FILE = ".quorvel-generated";

// One shape of foreign theme. The name becomes part of the test's name, so it must be unique and
// made of letters, digits or underscores.
struct Foreign {
    const char* name;
    // Makes what stands at `folder`; `elsewhere` is an empty folder beside the icons.
    std::function<void(const fs::path& folder, const fs::path& elsewhere)> make;
};

class ForeignThemeTest : public DesktopTest, public ::testing::WithParamInterface<Foreign> {
protected:
    // Sets the Arrow value and reloads the cursors, stopping at the first error. No value means
    // success, so EXPECT_FALSE(apply(...)) reads as "it worked". The tests pass an empty arrow to
    // restore the desktop's own pointer.
    std::optional<platform::Error> apply(const char* arrow) {
        auto scheme = desktop().open_cursor_scheme();
        if (!scheme) return scheme.error();
        if (auto failed = (*scheme)->set_string("Arrow", arrow)) return failed;
        return desktop().reload_system_cursors();
    }

    // Reads over a connection of its own rather than the backend's. No value means the resource is
    // not set.
    std::optional<std::string> theme_resource() {
        auto connection = platform::x11::Connection::open(server_.name());
        return platform::x11::resource_value(connection->resources(), "Xcursor.theme");
    }

    fs::path folder() { return icons_folder() / "Quorvel"; }
};

TEST_P(ForeignThemeTest, IsRefusedByNameAndLeftAsItWas) {
    const fs::path elsewhere = home() / "elsewhere";
    fs::create_directories(elsewhere);
    // The folder must exist before make runs: creating a single directory or a link does not
    // create its parents.
    fs::create_directories(icons_folder());
    GetParam().make(folder(), elsewhere);
    const auto icons_before = snapshot(icons_folder());
    // Taken separately because a snapshot does not go through a linked folder: in the link case,
    // files removed through the link would show only here.
    const auto elsewhere_before = snapshot(elsewhere);
    const std::string arrow = write_cur("arrow.cur", marked_image(32, {1, 2, 3, 255}), 0, 0).string();

    const auto refused = apply(arrow.c_str());
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->code, EEXIST);
    EXPECT_NE(refused->message.find(folder().string()), std::string::npos) << refused->message;
    // Nothing was made the user's theme either.
    EXPECT_EQ(snapshot(icons_folder()), icons_before);
    EXPECT_EQ(theme_resource(), std::nullopt);

    // Restoring must succeed even though the foreign folder is there, and simply leave it alone.
    EXPECT_FALSE(apply(""));
    EXPECT_EQ(snapshot(icons_folder()), icons_before);
    EXPECT_EQ(snapshot(elsewhere), elsewhere_before);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, ForeignThemeTest,
    ::testing::Values(Foreign{"UsersOwnTheme",
                              [](const fs::path& folder, const fs::path&) {
                                  write_text(folder / "index.theme", "[Icon Theme]\nName=Quorvel\n");
                                  write_text(folder / "cursors/left_ptr", "the user's own arrow");
                              }},
                      Foreign{"MarkedIndexWithoutTheFile",
                              [](const fs::path& folder, const fs::path&) { write_text(folder / "index.theme", MARKED_INDEX); }},
                      Foreign{"TheFileWithoutTheMarkedIndex",
                              [](const fs::path& folder, const fs::path&) {
                                  write_text(folder / "index.theme", "[Icon Theme]\nName=Quorvel\n");
                                  write_text(folder / MARK_FILE, "");
                              }},
                      Foreign{"EmptyFolder", [](const fs::path& folder, const fs::path&) { fs::create_directory(folder); }},
                      Foreign{"PlainFile", [](const fs::path& folder, const fs::path&) { write_text(folder, "notes"); }},
                      Foreign{"LinkToAMarkedTheme",
                              [](const fs::path& folder, const fs::path& elsewhere) {
                                  write_text(elsewhere / "index.theme", MARKED_INDEX);
                                  write_text(elsewhere / MARK_FILE, "");
                                  // Both marks can be read through this path, so the link itself
                                  // is what tells the theme apart.
                                  fs::create_directory_symlink(elsewhere, folder);
                              }}),
    [](const auto& info) { return std::string(info.param.name); });

using OwnThemeTest = ForeignThemeTest;

// Runs without a parameter, so it must not call GetParam. The second apply has to succeed where
// foreign folders are refused, because what stands there is the theme the first one made.
TEST_F(OwnThemeTest, IsReplacedWholeAndRestoreLeavesAThemeThatTookItsPlace) {
    const std::string first = write_cur("first.cur", marked_image(32, {1, 2, 3, 255}), 0, 0).string();
    const std::string second = write_cur("second.cur", marked_image(32, {4, 5, 6, 255}), 0, 0).string();
    ASSERT_FALSE(apply(first.c_str()));
    ASSERT_FALSE(apply(second.c_str()));
    EXPECT_EQ(theme_resource(), "Quorvel");

    // The user puts a theme of their own in its place while ours is selected.
    fs::remove_all(folder());
    // Neither mark is present, so the folder now counts as the user's although Xcursor.theme still
    // names it.
    write_text(folder() / "index.theme", "[Icon Theme]\nName=Quorvel\n");
    const auto theirs = snapshot(folder());
    EXPECT_FALSE(apply(""));
    EXPECT_EQ(snapshot(folder()), theirs);
    EXPECT_EQ(theme_resource(), std::nullopt);
}

}  // namespace
}  // namespace quorvel::testing
