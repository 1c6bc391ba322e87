// Changing one setting in an X resource database, an INI file or
// xsettingsd's settings keeps every other line as it was.

#include <gtest/gtest.h>

#include "platform/x11/settings_text.h"

namespace quorvel::testing {
namespace {

using platform::x11::ini_value;
using platform::x11::resource_value;
using platform::x11::setting_line;
using platform::x11::with_setting_line;
using platform::x11::with_ini_value;
using platform::x11::with_resource;

// One setting given `value` (or taken away) in the text `before`.
struct EditCase {
    // Becomes the end of the test's name, so it must be unique within its list and hold only
    // letters and digits.
    const char* name;
    const char* before;
    // Nothing means the setting is to be removed. The same value is what reading the edited text
    // must give back.
    std::optional<std::string> value;
    const char* after;
};

// A fixture for each kind of text lets the three lists share EditCase while each runs against its
// own pair of functions.
class ResourceEditTest : public ::testing::TestWithParam<EditCase> {};

TEST_P(ResourceEditTest, ChangesOnlyTheThemeEntry) {
    const auto& c = GetParam();
    const std::string after = with_resource(c.before, "Xcursor.theme", c.value);
    // The whole text is compared, so a changed separator, line order or final line feed fails as
    // surely as a wrong value.
    EXPECT_EQ(after, c.after);
    // Reads the result back through the other function. For a removal this must find nothing, even
    // where a comment or a longer name still contains the setting's name.
    EXPECT_EQ(resource_value(after, "Xcursor.theme"), c.value);
}

// An edit keeps the way the text ended: "Xft.dpi:\t96" without a line feed gets one only between
// the entries, and removing the last entry takes that one away again. Entries are read with a
// space or a tab after the colon but written with a tab. Of two copies, a and b, the first becomes
// c in its place and the second goes.
INSTANTIATE_TEST_SUITE_P(
    Cases, ResourceEditTest,
    ::testing::Values(
        EditCase{"Added", "Xft.dpi:\t96\n", "Quorvel", "Xft.dpi:\t96\nXcursor.theme:\tQuorvel\n"},
        EditCase{"ReplacedInPlace", "Xcursor.theme:\told\nXft.dpi:\t96\n", "Quorvel", "Xcursor.theme:\tQuorvel\nXft.dpi:\t96\n"},
        EditCase{"AddedWithoutFinalLineFeed", "Xft.dpi:\t96", "Quorvel", "Xft.dpi:\t96\nXcursor.theme:\tQuorvel"},
        EditCase{"ReplacedWithoutFinalLineFeed", "Xcursor.theme:\told", "Quorvel", "Xcursor.theme:\tQuorvel"},
        EditCase{"LastRemovedWithoutFinalLineFeed", "Xft.dpi:\t96\nXcursor.theme:\told", std::nullopt, "Xft.dpi:\t96"},
        EditCase{"Removed", "Xcursor.theme: old\nXft.dpi:\t96\n", std::nullopt, "Xft.dpi:\t96\n"},
        EditCase{"FirstCopyReplacedAndLaterOnesDropped", "Xcursor.theme:\ta\nXft.dpi:\t96\nXcursor.theme:\tb\n", "c",
                 "Xcursor.theme:\tc\nXft.dpi:\t96\n"},
        // The line after an escaped line feed belongs to the entry before it.
        EditCase{"ContinuationIsNoEntry", "Other.text:\tline\\\nXcursor.theme: not one\n", "Quorvel",
                     "Other.text:\tline\\\nXcursor.theme: not one\nXcursor.theme:\tQuorvel\n"},
        EditCase{"CommentIsNoEntry", "! Xcursor.theme: old\n", std::nullopt, "! Xcursor.theme: old\n"},
        EditCase{"SimilarNameKept", "Xcursor.themes:\tx\n", std::nullopt, "Xcursor.themes:\tx\n"}),
    [](const auto& info) { return std::string(info.param.name); });

class IniEditTest : public ::testing::TestWithParam<EditCase> {};

TEST_P(IniEditTest, ChangesOnlyTheKeyInItsSection) {
    const auto& c = GetParam();
    // The key counts only inside [Mouse]; the same key in [Other] must come through unchanged.
    const std::string after = with_ini_value(c.before, "Mouse", "cursorTheme", c.value);
    EXPECT_EQ(after, c.after);
    EXPECT_EQ(ini_value(after, "Mouse", "cursorTheme"), c.value);
}

// Adding to a file without the section puts a blank line and then the section at the end, so
// "[General]\na=1\n" grows by "\n[Mouse]\ncursorTheme=Quorvel\n". Removing the key takes the same
// text away and gives back the file as it was. A section is dropped only when the removal itself
// empties it: one that was already empty stays. In a section that exists, a new key follows the
// last setting, ahead of the blank line.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniEditTest,
    ::testing::Values(EditCase{"NewFile", "", "Quorvel", "[Mouse]\ncursorTheme=Quorvel\n"},
                      EditCase{"NewSection", "[General]\na=1\n", "Quorvel", "[General]\na=1\n\n[Mouse]\ncursorTheme=Quorvel\n"},
                      EditCase{"ReplacedInPlace", "[Mouse]\ncursorTheme=old\nx=1\n[Other]\ncursorTheme=keep\n",
                              "Quorvel", "[Mouse]\ncursorTheme=Quorvel\nx=1\n[Other]\ncursorTheme=keep\n"},
                      EditCase{"AddedBeforeTheBlankLineEndingItsSection", "[Mouse]\nx=1\n\n[Other]\ny=2\n", "Quorvel",
                              "[Mouse]\nx=1\ncursorTheme=Quorvel\n\n[Other]\ny=2\n"},
                      EditCase{"AddedWithoutFinalLineFeed", "[Mouse]\nx=1", "Quorvel", "[Mouse]\nx=1\ncursorTheme=Quorvel"},
                      EditCase{"NewSectionWithoutFinalLineFeed", "[General]\na=1", "Quorvel",
                              "[General]\na=1\n\n[Mouse]\ncursorTheme=Quorvel"},
                      EditCase{"LastRemovedWithoutFinalLineFeed", "[Mouse]\nx=1\ncursorTheme=old", std::nullopt, "[Mouse]\nx=1"},
                      EditCase{"FirstCopyReplacedAndLaterOnesDropped", "[Mouse]\ncursorTheme=a\nx=1\ncursorTheme=b\n",
                              "Quorvel", "[Mouse]\ncursorTheme=Quorvel\nx=1\n"},
                      EditCase{"Removed", "[Mouse]\ncursorTheme = old\nx=1\n[Other]\ny=2\n", std::nullopt,
                              "[Mouse]\nx=1\n[Other]\ny=2\n"},
                      // What adding the key to a missing section made is taken away whole.
                      EditCase{"SectionOfTheKeyAloneRemoved", "[General]\na=1\n\n[Mouse]\ncursorTheme=old\n\n[Other]\ny=2\n",
                              std::nullopt, "[General]\na=1\n\n[Other]\ny=2\n"},
                      EditCase{"LastSectionOfTheKeyAloneRemoved", "[General]\na=1\n\n[Mouse]\ncursorTheme=old\n", std::nullopt,
                              "[General]\na=1\n"},
                      EditCase{"FirstSectionOfTheKeyAloneRemoved", "[Mouse]\ncursorTheme=old\n\n[Other]\ny=2\n", std::nullopt,
                              "[Other]\ny=2\n"},
                      EditCase{"FileOfTheKeyAloneEmptied", "[Mouse]\ncursorTheme=old\n", std::nullopt, ""},
                      EditCase{"EmptySectionWithoutTheKeyKept", "[Mouse]\n\n[Other]\ny=2\n", std::nullopt,
                              "[Mouse]\n\n[Other]\ny=2\n"},
                      EditCase{"OtherSectionsKeyUntouched", "[Other]\ncursorTheme=keep\n", std::nullopt,
                              "[Other]\ncursorTheme=keep\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Covers the third format, where a line is a name, white space and a value, with no sections and
// no colon.
class SettingLineEditTest : public ::testing::TestWithParam<EditCase> {};

TEST_P(SettingLineEditTest, ChangesOnlyTheCursorThemeLine) {
    const auto& c = GetParam();
    // The value is the raw rest of the line, so a string carries its own quotes, both when it is
    // written and when setting_line() returns it.
    const std::string after = with_setting_line(c.before, "Gtk/CursorThemeName", c.value);
    EXPECT_EQ(after, c.after);
    EXPECT_EQ(setting_line(after, "Gtk/CursorThemeName"), c.value);
}

// The name must match as a whole word at the start of a line, followed by a space or a tab. Text
// that was empty gets a final line feed with its first line, while text that had some content but
// no final line feed stays without one.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingLineEditTest,
    ::testing::Values(
        EditCase{"Added", "Net/ThemeName \"Adwaita\"\n", "\"Quorvel\"", "Net/ThemeName \"Adwaita\"\nGtk/CursorThemeName \"Quorvel\"\n"},
        EditCase{"ReplacedInPlace", "Gtk/CursorThemeName \"old\"\nXft/DPI 98304\n", "\"Quorvel\"",
                 "Gtk/CursorThemeName \"Quorvel\"\nXft/DPI 98304\n"},
        // A longer name that begins with the setting's, and a comment naming it.
        EditCase{"OthersLeftAlone", "Gtk/CursorThemeNameX 1\n# Gtk/CursorThemeName \"x\"", "\"Q\"",
                 "Gtk/CursorThemeNameX 1\n# Gtk/CursorThemeName \"x\"\nGtk/CursorThemeName \"Q\""},
        EditCase{"RemovedWithEveryCopy", "Gtk/CursorThemeName \"a\"\nXft/DPI 1\nGtk/CursorThemeName\t\"b\"\n", std::nullopt,
                 "Xft/DPI 1\n"},
        EditCase{"IntoNothing", "", "\"Quorvel\"", "Gtk/CursorThemeName \"Quorvel\"\n"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quorvel::testing
