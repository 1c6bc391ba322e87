// A theme shared as a Windows pack comes back through the pack import byte
// for byte, under its own name, whatever that name holds; shared as an
// Xcursor theme it has the layout ~/.icons and the desktops' installers take.

#include "engine/packs/theme_export.h"

#include "engine/cursor_kinds.h"
#include "engine/packs/pack_import.h"
#include "engine/packs/pack_plan.h"
#include "engine/packs/pack_source.h"
#include "formats/ani_writer.h"
#include "formats/cursor_reader.h"
#include "formats/png.h"
#include "formats/xcursor_reader.h"
#include "formats/xcursor_images.h"
#include "formats/xcursor_names.h"
#include "platform/utf8.h"
#include "tests/packs/archive_fixtures.h"
#include "tests/packs/import_fixture.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <archive_entry.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace quorvel::testing {
namespace {

namespace fs = std::filesystem;
using platform::path_from_utf8;

// A theme folder of three kinds, one animated, each file told apart.
fs::path make_theme(const TempFolder& temp, const std::string& name) {
    // The name is UTF-8, so it goes through path_from_utf8; a path built from a plain narrow
    // string would be read in the active code page on Windows and spoil the Chinese names.
    const fs::path folder = temp / "themes" / path_from_utf8(name);
    fs::create_directories(folder);
    write_file_bytes(folder / "normal.cur", cur_bytes(1));
    write_file_bytes(folder / "hand.cur", cur_bytes(2));
    write_file_bytes(folder / "wait.ani", ani_bytes());
    return folder;
}

// The inf's text, read back from its UTF-16LE with a byte-order mark.
std::string inf_text(const std::vector<std::uint8_t>& inf) {
    EXPECT_GE(inf.size(), 2u);
    EXPECT_EQ(inf[0], 0xFF);
    EXPECT_EQ(inf[1], 0xFE);
    std::string text;
    // Starts behind the two bytes of the mark and steps by whole units; the test on i + 1 keeps an
    // odd last byte from being read as half a unit.
    for (std::size_t i = 2; i + 1 < inf.size(); i += 2) {
        // The low byte comes first, and the shift binds tighter than the or: DD 84 gives 0xDD |
        // 0x8400 = 0x84DD, the character 蓝.
        const unsigned unit = inf[i] | inf[i + 1] << 8;
        if (unit < 0x80) {
            text += static_cast<char>(unit);
        } else if (unit < 0x800) {
            text += static_cast<char>(0xC0 | unit >> 6);
            text += static_cast<char>(0x80 | (unit & 0x3F));
        } else {
            // 0x84DD becomes E8 93 9D. Each unit is taken for a whole character, so the text has
            // to stay below U+10000: the halves of a surrogate pair would be written as two
            // separate sequences, which is not UTF-8.
            text += static_cast<char>(0xE0 | unit >> 12);
            text += static_cast<char>(0x80 | (unit >> 6 & 0x3F));
            text += static_cast<char>(0x80 | (unit & 0x3F));
        }
    }
    return text;
}

// Names that an .inf gives a meaning to, that a file system refuses, or that
// lead out of a folder.
const struct NameCase {
    // Stands for the case in failure messages, where the name itself, with its quotes and line
    // breaks, would be hard to read.
    const char* label;
    const char* name;
} NAME_CASES[] = {
    {"plain", "Blue"},
    {"chinese", "蓝色光标 主题"},
    {"quotes_and_percent", "say \"hi\" 100% %APPDATA%"},
    {"semicolon_and_comma", "a;b,c"},
    {"line_break", "two\nlines\r\n[Strings]"},
    {"separators", "..\\..\\up/../down"},
    {"dots_only", ".."},
};

// Takes each name the whole way round: folder to theme, theme to zip, zip to source, source to
// plan, plan to a new folder. The files in that folder are then compared with the ones the theme
// was read from.
TEST(WindowsPackExport, ImportsBackByteForByteUnderItsOwnName) {
    for (const NameCase& c : NAME_CASES) {
        SCOPED_TRACE(c.label);
        TempFolder temp;
        // The folder holds the theme's files; its name is what is exported.
        const fs::path folder = make_theme(temp, "theme");
        auto theme = packs::read_theme_folder(folder);
        ASSERT_TRUE(theme) << theme.failure().text;
        // Set after the reading because several of these names, such as \"..\" or the one with
        // separators, could not be given to a folder on disk.
        theme->name = c.name;
        const auto zip = packs::windows_pack_archive(*theme);
        ASSERT_TRUE(zip) << zip.failure().text;

        auto source = packs::read_pack_archive(*zip, "pack");
        ASSERT_TRUE(source) << source.error().message;
        EXPECT_TRUE(source->skipped.empty());
        const packs::PackPlan plan = packs::plan_pack(*source);
        // The packed files have names like \"Busy.ani\", from which a role could also be guessed.
        // This makes sure that the roles came from the .inf, so that a broken one cannot pass
        // unnoticed behind the guesses.
        EXPECT_EQ(plan.roles_from, packs::RoleSource::inf);
        EXPECT_TRUE(plan.unused.empty());
        // The name comes back as it was, but what no line of an .inf holds.
        std::string expected = c.name;
        // Each character is replaced on its own, so \"\\r\\n\" leaves two spaces: the line_break
        // case is expected back as \"two lines  [Strings]\".
        std::replace_if(expected.begin(), expected.end(), [](char ch) { return ch == '\n' || ch == '\r'; }, ' ');
        EXPECT_EQ(plan.scheme_name, expected);
        const fs::path root = temp / "imported";
        auto imported = packs::import_pack(*source, plan, root);
        ASSERT_TRUE(imported) << imported.error().message;
        // The scheme name still holds separators or dots here, so this is what shows that such a
        // name does not lead the import out of its root.
        EXPECT_EQ(imported->parent_path(), root);
        // The files are back under the theme's own keys, although the pack carried them under the
        // descriptions, \"Normal Select.cur\" for normal.cur.
        EXPECT_EQ(entries_of(*imported), (std::set<std::string>{"normal.cur", "hand.cur", "wait.ani"}));
        for (const char* file : {"normal.cur", "hand.cur", "wait.ani"}) {
            EXPECT_EQ(file_bytes(*imported / file), file_bytes(folder / file)) << file;
        }
    }
}

// Checks the folder name apart from the scheme name: the scheme name has to survive the round
// trip, while the folder name may change as long as it is usable as one path component and inside
// an .inf string.
TEST(WindowsPackExport, FolderNameHoldsNothingAnInfOrAPathReadsAsItsOwn) {
    for (const NameCase& c : NAME_CASES) {
        const std::string folder = packs::export_folder_name(c.name);
        EXPECT_FALSE(folder.empty()) << c.label;
        EXPECT_NE(folder, "..") << c.label;
        EXPECT_NE(folder, ".") << c.label;
        // Slashes would split the path, a percent sign starts a string key, a semicolon a comment,
        // a comma ends a field, a quote ends the string and a line break ends the entry.
        EXPECT_EQ(folder.find_first_of("/\\%;,\"\r\n"), std::string::npos) << c.label << ": " << folder;
    }
    // Making a name fit must not cost it its characters beyond ASCII.
    EXPECT_EQ(packs::export_folder_name("蓝色光标"), "蓝色光标");
}

// Reads the .inf as text and checks the exact lines, since the round trip through the pack import
// cannot show how Windows itself would install the pack.
TEST(WindowsPackExport, InfInstallsForTheUserAloneAndListsTheSchemeInTheSystemsOrder) {
    TempFolder temp;
    auto theme = packs::read_theme_folder(make_theme(temp, "蓝色"));
    ASSERT_TRUE(theme) << theme.failure().text;
    EXPECT_EQ(theme->name, "蓝色");
    const std::string text = inf_text(packs::install_inf(*theme));
    // The user's own application data folder, never the Windows folder (10).
    EXPECT_NE(text.find("Scheme.Cur = 16410,\"%CUR_DIR%\""), std::string::npos);
    // The scheme name and the folder are separate strings because they can differ: the folder name
    // is the one made fit for a path.
    EXPECT_NE(text.find("SCHEME_NAME = \"蓝色\""), std::string::npos);
    EXPECT_NE(text.find("CUR_DIR = \"Cursors\\蓝色\""), std::string::npos);
    // The field left empty between the two commas is the flags, which makes the value a plain
    // string. The last quote opens the list of paths that is cut out below.
    const std::string scheme_line = "HKCU,\"Control Panel\\Cursors\\Schemes\",\"%SCHEME_NAME%\",,\"";
    const auto at = text.find(scheme_line);
    ASSERT_NE(at, std::string::npos);
    // Takes what stands between the opening quote, the last character of scheme_line, and the next
    // quote. The length is the position of that closing quote less the start, at +
    // scheme_line.size().
    const std::string paths = text.substr(at + scheme_line.size(), text.find('"', at + scheme_line.size()) - at - scheme_line.size());
    // Seventeen places: the arrow first, the busy pointer fourth, the hand
    // fifteenth, the others empty.
    std::vector<std::string> places(1);
    // The list begins with one place and each comma opens the next, so sixteen commas give
    // seventeen places and those with nothing in them still count. Dropping them would move the
    // later cursors to other roles.
    for (const char ch : paths) {
        if (ch == ',') {
            places.emplace_back();
        } else {
            places.back().push_back(ch);
        }
    }
    ASSERT_EQ(places.size(), 17u);
    // Counted from zero, so the fourth and the fifteenth place are 3 and 14. A path is put
    // together from strings: with the values checked here, the first one ends in
    // Cursors\\蓝色\\Normal Select.cur under the user's application data folder.
    for (std::size_t i = 0; i < places.size(); ++i) {
        const std::string wanted = i == 0 ? "%16410%\\%CUR_DIR%\\%Arrow%"
                                   : i == 3 ? "%16410%\\%CUR_DIR%\\%Wait%"
                                   : i == 14 ? "%16410%\\%CUR_DIR%\\%Hand%"
                                             : "";
        EXPECT_EQ(places[i], wanted) << i;
    }
    // These keys have to match the ones used in the scheme's paths, or a path would name a string
    // that is not defined.
    EXPECT_NE(text.find("Arrow = \"Normal Select.cur\""), std::string::npos);
    EXPECT_NE(text.find("Wait = \"Busy.ani\""), std::string::npos);
    EXPECT_NE(text.find("Hand = \"Link Select.cur\""), std::string::npos);
    // The uninstall removes the files and the scheme, not the roles' values.
    EXPECT_NE(text.find("[DefaultUninstall]\r\nDelFiles = Scheme.Cur\r\nDelReg = Scheme.Reg\r\n"), std::string::npos);
}

// Five files go in and two cursors come out. The number given to cur_bytes marks each .cur, so the
// bytes tell which file was taken.
TEST(ThemeExport, ReadsAThemeFolderAsTheBrowserTakesIt) {
    TempFolder temp;
    const fs::path folder = temp / "t";
    fs::create_directories(folder);
    // For one key a .cur beats a .png; an unknown key and a wrong case are
    // not the theme's; a .png alone is made a cursor.
    write_file_bytes(folder / "normal.png", encode_png(RgbaImage(4, 4, {9, 9, 9, 255})));
    write_file_bytes(folder / "normal.cur", cur_bytes(3));
    write_file_bytes(folder / "ibeam.png", encode_png(RgbaImage(8, 16, {1, 2, 3, 255})));
    write_file_bytes(folder / "extra.cur", cur_bytes(4));
    write_file_bytes(folder / "hand.CUR", cur_bytes(5));
    const auto theme = packs::read_theme_folder(folder / "");
    ASSERT_TRUE(theme) << theme.failure().text;
    EXPECT_EQ(theme->name, "t");
    ASSERT_EQ(theme->cursors.size(), 2u);
    EXPECT_EQ(theme->cursors[0].kind_id, OCR_NORMAL);
    // The bytes of number 3 show that the .cur was taken, not the .png of the same key, and that
    // it was taken unchanged.
    EXPECT_EQ(theme->cursors[0].bytes, cur_bytes(3));
    EXPECT_EQ(theme->cursors[1].kind_id, OCR_IBEAM);
    // The picture was turned into a cursor while the folder was read, so later steps can treat its
    // bytes like those of any cursor file.
    EXPECT_TRUE(read_cursor_file(theme->cursors[1].bytes).ok());
}

// Each row pairs a folder with the kind of failure and with a part of the text that tells the user
// which file or folder to look at.
TEST(ThemeExport, RefusesThemesThatCannotBeShared) {
    TempFolder temp;
    fs::create_directories(temp / "empty");
    fs::create_directories(temp / "broken");
    write_file_bytes(temp / "broken" / "normal.cur", bytes_of("not a cursor"));
    fs::create_directories(temp / "icon");
    // Begins as a whole cursor and changes just the type, so the refusal has to come from the
    // type: the row expects unsupported, where the broken file is expected to be damaged.
    auto icon = cur_bytes();
    icon[2] = 1;  // the container's type: an icon
    write_file_bytes(temp / "icon" / "hand.cur", icon);
    const struct {
        const char* folder;
        FailureKind kind;
        const char* named;
    } cases[] = {{"empty", FailureKind::not_found, ""},
                 {"missing", FailureKind::not_found, "missing"},
                 {"broken", FailureKind::damaged, "normal.cur"},
                 {"icon", FailureKind::unsupported, "hand.cur"}};
    for (const auto& c : cases) {
        const auto theme = packs::read_theme_folder(temp / c.folder);
        ASSERT_FALSE(theme) << c.folder;
        EXPECT_EQ(theme.failure().kind, c.kind) << c.folder;
        EXPECT_NE(theme.failure().text.find(c.named), std::string::npos) << theme.failure().text;
    }
}

// Checks the tarball entry by entry: the layout, the text of index.theme, one real file for the
// first X name of each kind and links for its other names.
TEST(XcursorExport, HoldsIndexThemeAndEveryXNameAtTheThemeSizes) {
    TempFolder temp;
    auto theme = packs::read_theme_folder(make_theme(temp, "蓝色"));
    ASSERT_TRUE(theme) << theme.failure().text;
    // Written as it stands, this name would put a second Name line into index.theme. The expected
    // text below has a backslash and an n in place of the break, in both Name and Comment.
    theme->name = "蓝色\nName=evil";
    const auto tarball = packs::xcursor_theme_archive(*theme);
    ASSERT_TRUE(tarball) << tarball.failure().text;
    const auto entries = read_archive(*tarball);
    ASSERT_FALSE(entries.empty());
    std::map<std::string, ReadEntry> by_name;
    for (const ReadEntry& entry : entries) by_name.emplace(entry.name, entry);
    // The top folder cannot be named after the theme directly, because the name now holds a line
    // break.
    const std::string top = packs::export_folder_name(theme->name);
    // Everything under the one top folder, which KDE's installer takes.
    for (const ReadEntry& entry : entries) EXPECT_EQ(entry.name.rfind(top + "/", 0), 0u) << entry.name;
    ASSERT_TRUE(by_name.contains(top + "/index.theme"));
    const auto& index = by_name[top + "/index.theme"].data;
    EXPECT_EQ(std::string(index.begin(), index.end()),
              "[Icon Theme]\nName=蓝色\\nName=evil\nComment=Quorvel 导出的光标主题 蓝色\\nName=evil\nInherits=Adwaita\n");
    for (const std::uint32_t id : {OCR_NORMAL, OCR_HAND, OCR_WAIT}) {
        // The first name is the one that holds the images; the rest are expected as links to it.
        const auto names = x_cursor_names(id);
        const auto first = by_name.find(top + "/cursors/" + names.front());
        ASSERT_NE(first, by_name.end()) << names.front();
        EXPECT_EQ(first->second.type, unsigned{AE_IFREG});
        // The table of contents: one image per size (per step of the
        // animation, whose two frames show at every size).
        const auto& data = first->second.data;
        ASSERT_GE(data.size(), 16u);
        EXPECT_EQ(std::string(data.begin(), data.begin() + 4), "Xcur");
        // The count lies at byte 12, behind the magic, the header size and the version of four
        // bytes each, and is stored low byte first.
        const std::uint32_t ntoc = data[12] | data[13] << 8 | data[14] << 16 | data[15] << 24;
        EXPECT_EQ(ntoc, (id == OCR_WAIT ? 2 : 1) * XCURSOR_THEME_SIZES.size()) << names.front();
        for (const char* alias : names.subspan(1)) {
            const auto link = by_name.find(top + "/cursors/" + alias);
            ASSERT_NE(link, by_name.end()) << alias;
            EXPECT_EQ(link->second.type, unsigned{AE_IFLNK}) << alias;
            // The target is a bare name in the same folder, so the links still work wherever the
            // theme is unpacked.
            EXPECT_EQ(link->second.link, names.front()) << alias;
        }
    }
    // xterm is an X name of the text cursor, which this theme lacks. A kind without a file gets no
    // entry, which leaves it to the theme named by Inherits.
    EXPECT_FALSE(by_name.contains(top + "/cursors/xterm"));
}

// A folder already stands under the target's name, so the finished file cannot take its place. The
// listing afterwards must show that folder alone, with no partly written file beside it.
TEST(ThemeExport, ATargetThatIsNoFileIsRefusedAndNothingIsLeftBeside) {
    TempFolder temp;
    auto theme = packs::read_theme_folder(make_theme(temp, "t"));
    ASSERT_TRUE(theme) << theme.failure().text;
    const fs::path out = temp / "out";
    fs::create_directories(out / "taken.zip");
    RecordingSink sink;
    const auto written = packs::export_theme(*theme, packs::ExportFormat::windows_pack, out / "taken.zip", sink);
    EXPECT_FALSE(written);
    EXPECT_EQ(names_in(out), std::vector<std::string>{"taken.zip"});
    EXPECT_TRUE(fs::is_directory(out / "taken.zip"));

    // The same theme and sink then go to a free name, which shows that the refusal came from the
    // target and left nothing behind that blocks a later export.
    const auto fresh = packs::export_theme(*theme, packs::ExportFormat::xcursor_theme, out / "t.tar.gz", sink);
    ASSERT_TRUE(fresh) << fresh.failure().text;
    EXPECT_EQ(names_in(out), (std::vector<std::string>{"t.tar.gz", "taken.zip"}));
}

// The ending decides, in capitals or not. A lone .gz is not enough, \"zip\" without a dot is no
// ending, and in \"a.zip.txt\" the last ending counts.
TEST(ThemeExport, FormatFollowsTheChosenFileName) {
    const struct {
        const char* name;
        std::optional<packs::ExportFormat> format;
    } cases[] = {{"a.zip", packs::ExportFormat::windows_pack},  {"a.ZIP", packs::ExportFormat::windows_pack},
                 {"a.tar.gz", packs::ExportFormat::xcursor_theme}, {"a.TGZ", packs::ExportFormat::xcursor_theme},
                 {"a.gz", std::nullopt}, {"zip", std::nullopt}, {"a.zip.txt", std::nullopt}};
    for (const auto& c : cases) EXPECT_EQ(packs::export_format_of(c.name), c.format) << c.name;
}

}  // namespace
}  // namespace quorvel::testing

namespace quorvel::testing {
namespace {

// Damage that only decoding a picture finds comes out while the next
// cursor's images are being made: the export stops with the file named,
// and writes nothing.
TEST(XcursorExport, ACursorDamagedInsideItsPictureStopsTheExportWithItsName) {
    TempFolder temp;
    const fs::path folder = temp / "t";
    fs::create_directories(folder);
    write_file_bytes(folder / "normal.cur", short_png_cur_bytes());
    write_file_bytes(folder / "hand.cur", cur_bytes());
    write_file_bytes(folder / "wait.ani", ani_bytes());
    // Reading must succeed here: it does not find the damage inside the picture, so the failure
    // checked below can come only from the export.
    const auto theme = packs::read_theme_folder(folder);
    ASSERT_TRUE(theme) << theme.failure().text;
    RecordingSink sink;
    // A folder of its own, apart from the theme's files, so that anything found in it was left by
    // the export.
    const fs::path out = temp / "out";
    fs::create_directories(out);
    const auto written = packs::export_theme(*theme, packs::ExportFormat::xcursor_theme, out / "t.tar.gz", sink);
    ASSERT_FALSE(written);
    EXPECT_EQ(written.failure().kind, FailureKind::damaged);
    EXPECT_NE(written.failure().text.find("normal.cur"), std::string::npos) << written.failure().text;
    EXPECT_TRUE(names_in(out).empty());
}

// Shared as an Xcursor theme and brought back through the pack import, every
// kind holds at every size of the theme the image, hot spot and delay the
// exported file holds: nothing is lost between the two directions.
TEST(XcursorExport, ImportsBackWithTheSameImagesHotSpotsAndDelaysAtEverySize) {
    TempFolder temp;
    const auto theme = packs::read_theme_folder(make_theme(temp, "往返"));
    ASSERT_TRUE(theme) << theme.failure().text;
    const auto tarball = packs::xcursor_theme_archive(*theme);
    ASSERT_TRUE(tarball) << tarball.failure().text;
    // The exported files are kept by name as the reference; the imported cursors are compared with
    // these, not with the theme's first files, because the export makes images at sizes of its
    // own.
    std::map<std::string, std::vector<std::uint8_t>> exported;
    for (const ReadEntry& entry : read_archive(*tarball)) exported.emplace(entry.name, entry.data);

    auto pack = packs::read_pack_archive(*tarball, "往返.tar.gz", {});
    ASSERT_TRUE(pack) << pack.error().message;
    ASSERT_TRUE(pack->xcursor);
    const auto plan = packs::plan_pack(*pack);
    // Three roles from many entries: the links to a cursor must not count as cursors of their own.
    EXPECT_EQ(plan.roles.size(), 3u);
    TempFolder root;
    const auto folder = packs::import_pack(*pack, plan, root.path());
    ASSERT_TRUE(folder) << folder.error().message;

    const std::string top = packs::export_folder_name(theme->name);
    // The first element spells out the pair and so fixes the type of the list; the braces after it
    // could not be deduced by themselves.
    for (const auto& [id, file] : {std::pair{OCR_NORMAL, "normal.cur"}, {OCR_HAND, "hand.cur"}, {OCR_WAIT, "wait.ani"}}) {
        SCOPED_TRACE(file);
        const auto xcursor = read_xcursor_file(exported.at(top + "/cursors/" + x_cursor_names(id).front()));
        ASSERT_TRUE(xcursor) << xcursor.failure().text;
        std::ifstream in(*folder / file, std::ios::binary);
        // The extra parentheses around the first iterator are needed: without them the line would
        // declare a function named bytes.
        const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const auto imported = read_cursor_file(bytes);
        ASSERT_TRUE(imported.ok()) << imported.error;
        // The imported images, frame by frame, each frame holding every size.
        const bool animated = imported.file.type == CursorFileType::animated;
        // A still cursor is wrapped as a single step, so that both types are reached as
        // frames[step] and then searched by size.
        const std::vector<std::vector<CursorFrame>> frames =
            animated ? imported.file.frame_sizes : std::vector<std::vector<CursorFrame>>{imported.file.frames};
        std::size_t compared = 0;
        for (const XcursorImage& image : xcursor->images) {
            // The k-th image of a nominal size is the k-th frame at that size.
            std::size_t step = 0;
            // Images are told apart by address, so both loops must go by reference; with a copy
            // the break would not be reached. For two images of one nominal size, the first finds
            // none before it and gets step 0, the second gets step 1.
            for (const XcursorImage& before : xcursor->images) {
                if (&before == &image) break;
                step += before.nominal_size == image.nominal_size ? 1 : 0;
            }
            ASSERT_LT(step, frames.size());
            // Frames are matched by their width and height in pixels, as the nominal size belongs
            // to the Xcursor image.
            const auto same_size = std::find_if(frames[step].begin(), frames[step].end(), [&](const CursorFrame& frame) {
                return frame.image.width() == image.frame.image.width() && frame.image.height() == image.frame.image.height();
            });
            ASSERT_NE(same_size, frames[step].end()) << image.nominal_size;
            EXPECT_EQ(same_size->image, image.frame.image) << image.nominal_size;
            EXPECT_EQ(same_size->hot_x, image.frame.hot_x) << image.nominal_size;
            EXPECT_EQ(same_size->hot_y, image.frame.hot_y) << image.nominal_size;
            if (animated) {
                // Xcursor gives delays in milliseconds and an .ani in jiffies of 1/60 second, so
                // the expected value is converted first: 100 ms are 6 jiffies.
                EXPECT_EQ(imported.file.rates_jiffies.at(step), jiffies_from_milliseconds(image.delay_ms));
            }
            ++compared;
        }
        // Guards the loop itself, which would pass without a single check if the file held no
        // images. The animated cursor has two steps, so it counts twice the number of sizes.
        EXPECT_EQ(compared, (animated ? 2 : 1) * XCURSOR_THEME_SIZES.size());
    }
}

}  // namespace
}  // namespace quorvel::testing
