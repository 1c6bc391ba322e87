/*
 * Packs small Xcursor themes as archives and checks what becomes of them on the way to Windows
 * cursor files. The parameterized test takes one theme the whole way for several archive forms:
 * reading yields roles, notes and skipped entries, planning turns them into a plan, and importing
 * writes files that are then read back. The other tests stop at reading: one settles which folder
 * counts as the theme, the other parses index.theme from bytes. The helpers turn the pack's lists
 * into maps, so the comparisons do not depend on list order.
 */
#include "engine/cursor_kinds.h"
#include "engine/packs/pack_import.h"
#include "engine/packs/pack_plan.h"
#include "engine/packs/pack_source.h"
#include "engine/packs/xcursor_theme.h"
#include "formats/cursor_reader.h"
#include "platform/utf8.h"
#include "tests/packs/import_fixture.h"
#include "tests/packs/xcursor_theme_fixtures.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>

namespace {

namespace fs = std::filesystem;
using quorvel::packs::PackSource;
using quorvel::packs::read_pack_archive;
using quorvel::testing::ArchiveFormat;
using quorvel::testing::write_archive;

// Reasons for the same path are joined, not overwritten, so a path listed twice shows up as a
// mismatch with the expected map.
std::map<std::string, std::string> skipped_of(const PackSource& pack) {
    std::map<std::string, std::string> skipped;
    for (const auto& entry : pack.skipped) skipped[entry.path] += entry.reason;
    return skipped;
}

// Needs a pack that was recognised as a theme: pack.xcursor is dereferenced without a check, so
// callers assert it first.
std::map<std::uint32_t, std::string> roles_of(const PackSource& pack) {
    std::map<std::uint32_t, std::string> roles;
    for (const auto& [id, path] : pack.xcursor->roles) roles[id] = path;
    return roles;
}

// EXPECT is used because GoogleTest's ASSERT macros return without a value and do not compile in a
// function that returns one.
quorvel::CursorFile read_back(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto read = quorvel::read_cursor_file(bytes);
    EXPECT_TRUE(read.ok()) << quorvel::platform::utf8_of(file) << ": " << read.error;
    return read.file;
}

class XcursorThemeForms : public testing::TestWithParam<ArchiveFormat> {};

// Whatever form the theme comes in, each kind takes its first X name that
// leads to a good file inside the theme, and everything else is listed.
TEST_P(XcursorThemeForms, TakesEachKindFromItsXNamesAndListsTheRest) {
    // The name given here is only the archive's; the theme's and the scheme's names below come
    // from index.theme instead.
    auto pack = read_pack_archive(write_archive(GetParam(), quorvel::testing::neon_theme()), "neon-theme", {});
    ASSERT_TRUE(pack) << pack.error().message;
    ASSERT_TRUE(pack->xcursor);
    EXPECT_EQ(pack->xcursor->name, "霓虹 Neon");
    EXPECT_EQ(pack->xcursor->comment, "Bright");
    EXPECT_EQ(pack->xcursor->inherits, "Adwaita");
    // The hand takes hand1 because hand2 is damaged, as the skipped list shows. The whole map is
    // compared, so a role taken through a refused link would fail here too.
    EXPECT_EQ(roles_of(*pack), (std::map<std::uint32_t, std::string>{{quorvel::OCR_NORMAL, "Neon/cursors/left_ptr"},
                                                                     {quorvel::OCR_HAND, "Neon/cursors/hand1"},
                                                                     {quorvel::OCR_WAIT, "Neon/cursors/watch"}}));
    const auto skipped = skipped_of(*pack);
    // The full list is compared, so nothing may be dropped silently. The file arrow is listed
    // although nothing is wrong with it: left_ptr had already filled that role.
    const std::map<std::string, std::string> expected{
        {"Neon/cursors/hand2", "Xcursor 文件不完整：第 1 个图像的头部在文件末尾之后"},
        {"Neon/cursors/xterm", "符号链接指向主题之外，未跟随"},
        {"Neon/cursors/text", "符号链接指向主题之外，未跟随"},
        {"Neon/cursors/ibeam", "符号链接过多层或循环，未跟随"},
        {"Neon/cursors/crosshair", "符号链接指向的文件不存在"},
        {"Neon/cursors/zoom-in", "没有对应的光标角色"},
        {"Neon/cursors/arrow", "同一光标角色已取用 left_ptr"},
        {"Neon/cursors/readme.txt", "不是 Xcursor 文件"},
        {"Neon/preview.png", "不属于光标主题"},
        {"Other/text", "不属于光标主题"},
    };
    EXPECT_EQ(skipped, expected);
    // A note is not a skip: watch still fills its role, and only its picture of 512 pixels is left
    // out.
    ASSERT_EQ(pack->xcursor->notes.size(), 1u);
    EXPECT_EQ(pack->xcursor->notes[0].path, "Neon/cursors/watch");
    EXPECT_EQ(pack->xcursor->notes[0].reason, "尺寸 512 超过 256 像素，Windows 光标无法容纳，已舍弃");

    const auto plan = quorvel::packs::plan_pack(*pack);
    EXPECT_EQ(plan.scheme_name, "霓虹 Neon");
    EXPECT_EQ(plan.roles_from, quorvel::packs::RoleSource::x_names);
    ASSERT_EQ(plan.roles.size(), 3u);
    // Each kind is either filled or reported empty, so three roles leave all but three kinds in
    // the empty list.
    EXPECT_EQ(plan.empty_roles.size(), quorvel::CURSOR_TYPES.size() - 3);
    // The inherited theme is reported as an unused entry that must name it; searching by path
    // leaves its place in the list open.
    const auto inherits = std::find_if(plan.unused.begin(), plan.unused.end(),
                                       [](const auto& unused) { return unused.path == "index.theme"; });
    ASSERT_NE(inherits, plan.unused.end());
    EXPECT_NE(inherits->reason.find("Adwaita"), std::string::npos);

    quorvel::testing::TempFolder root;
    auto folder = quorvel::packs::import_pack(*pack, plan, root.path());
    ASSERT_TRUE(folder) << folder.error().message;
    EXPECT_EQ(quorvel::platform::utf8_of(folder->filename()), "霓虹 Neon");
    // Files are named after the kind, not the X name, and the extension follows the content: the
    // two still cursors become .cur, the animated one .ani.
    EXPECT_EQ(quorvel::testing::entries_of(*folder), (std::set<std::string>{"normal.cur", "hand.cur", "wait.ani"}));
    const auto normal = read_back(*folder / "normal.cur");
    ASSERT_EQ(normal.frames.size(), 2u);
    EXPECT_EQ(normal.frames[0].image.width(), 24);
    using HotSpot = std::pair<std::uint16_t, std::uint16_t>;
    // Each size keeps a hot spot of its own, so (1, 2) and (2, 3) must not be merged or swapped.
    EXPECT_EQ(HotSpot(normal.frames[0].hot_x, normal.frames[0].hot_y), HotSpot(1, 2));
    EXPECT_EQ(HotSpot(normal.frames[1].hot_x, normal.frames[1].hot_y), HotSpot(2, 3));
    // The four channel values all differ, so channels in the wrong order would fail as surely as
    // the wrong picture.
    EXPECT_EQ(read_back(*folder / "hand.cur").frames[0].image.pixel(0, 0), (quorvel::Rgba{0x40, 0x50, 0x60, 0xff}));
    const auto wait = read_back(*folder / "wait.ani");
    ASSERT_EQ(wait.type, quorvel::CursorFileType::animated);
    // A jiffy is a sixtieth of a second: 6, 12 and 18 are 100, 200 and 300 milliseconds. Three
    // different delays show that each step keeps its own.
    EXPECT_EQ(wait.rates_jiffies, (std::vector<std::uint32_t>{6, 12, 18}));
    ASSERT_EQ(wait.frame_sizes.size(), 3u);
    for (const auto& sizes : wait.frame_sizes) EXPECT_EQ(sizes.size(), 2u);
}

// The forms matter because links are stored differently: a tar header has a field for the target,
// while a zip keeps it as the entry's content.
INSTANTIATE_TEST_SUITE_P(TarsAndZip, XcursorThemeForms,
                         testing::Values(ArchiveFormat::tar_gzip, ArchiveFormat::tar_xz, ArchiveFormat::tar_bzip2,
                                         ArchiveFormat::zip_deflate));

TEST(XcursorTheme, IsTheShallowestThemeAndNoWindowsPackWithACursorsFolder) {
    struct Case {
        const char* name;
        std::vector<quorvel::testing::FixtureEntry> entries;
        std::optional<std::string> normal;  // the file the arrow takes, when a theme
    };
    const std::string cursor = quorvel::testing::still_xcursor();
    // In the first three cases the expected file is not decided by storage order: A wins the
    // second although B is stored first. The last two each break one condition, the content in one
    // and the folder in the other.
    const Case cases[] = {
        {"shallower first", {{"B/deep/cursors/left_ptr", cursor}, {"A/cursors/left_ptr", cursor}}, "A/cursors/left_ptr"},
        {"then in path order", {{"B/cursors/left_ptr", cursor}, {"A/cursors/left_ptr", cursor}}, "A/cursors/left_ptr"},
        {"at the top", {{"cursors/arrow", cursor}, {"A/cursors/left_ptr", cursor}}, "cursors/arrow"},
        {"Windows cursors in cursors/", {{"Pack/cursors/left_ptr", quorvel::testing::text_of_bytes(quorvel::testing::cur_bytes())}},
         std::nullopt},
        {"an X name outside cursors/", {{"Pack/left_ptr", cursor}}, std::nullopt},
    };
    for (const Case& each : cases) {
        auto pack = read_pack_archive(write_archive(ArchiveFormat::zip_deflate, each.entries), "pack", {});
        ASSERT_TRUE(pack) << each.name;
        // Comparing presence first, and stopping on a mismatch, keeps roles_of below from
        // dereferencing a theme that is not there.
        ASSERT_EQ(pack->xcursor.has_value(), each.normal.has_value()) << each.name;
        if (each.normal) {
            EXPECT_EQ(roles_of(*pack)[quorvel::OCR_NORMAL], *each.normal) << each.name;
        }
    }
}

TEST(XcursorTheme, ReadsIndexThemeFromItsOwnSectionOnly) {
    // The first Name precedes the section and the Inherits follows in another, so neither counts.
    // Blanks, the tab and the carriage return around the value go, and the control byte is
    // dropped, giving "ab". The literal is split there because "\x01b" would be read as a single
    // character.
    const auto theme = quorvel::packs::read_index_theme(quorvel::testing::bytes_of(
        "Name=Outside\n[Icon Theme]\n  Name = 蓝色\t\r\nComment=a\x01" "b\nExample=folder\n[X]\nInherits=no\n"));
    EXPECT_EQ(theme.name, "蓝色");
    EXPECT_EQ(theme.comment, "ab");
    EXPECT_EQ(theme.inherits, "");
    // GBK, as a Chinese Windows editor saves it.
    EXPECT_EQ(quorvel::packs::read_index_theme(quorvel::testing::bytes_of("[Icon Theme]\nName=\xc0\xb6\xc9\xab\n")).name,
              "蓝色");
}

}  // namespace
