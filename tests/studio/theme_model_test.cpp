// The theme held in memory: loaded in the roles' order, edited only in its
// copy, saved aside and renamed into place, never over a folder changed
// since it was loaded, with every file of the user's kept.

#include "engine/studio/theme_model.h"
#include "engine/cursor_kinds.h"
#include "tests/studio/cursor_fixtures.h"
#include "formats/zlib_stream.h"
#include "tests/support/temp_folder.h"
#include "platform/utf8.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace quorvel::studio {
namespace {

namespace fs = std::filesystem;
using testing::ani_of;
using testing::cur_of;
using testing::TempFolder;

// Names as UTF-8, the program's own text, on Windows too.
fs::path u8(std::string_view name) { return platform::path_from_utf8(std::string(name)); }

// The directory lists its entries in no fixed order, so the names are sorted, by their UTF-8
// bytes: ASCII names come before Chinese ones.
std::vector<std::string> names_in(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(platform::utf8_of(entry.path().filename()));
    std::sort(names.begin(), names.end());
    return names;
}

void write(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::uint8_t> read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// 1 of 32 would be 2 of 64, but the 64 has 10, so this file brings the problem of disagreeing hot
// spots with it.
const auto normal_cur = cur_of({{32, 32, 1, 1}, {64, 64, 10, 10}});
const auto hand_ani = ani_of({{{64, 64, 20, 2}}, {{64, 64, 20, 2}}});
const auto wait_cur = cur_of({{64, 64, 32, 32}});
const std::vector<std::uint8_t> notes{'n', 'o', 't', 'e', 's'};

class ThemeModelTest : public ::testing::Test {
protected:
    // Also called by hand in a loop below to build the theme anew, so it must not count on running
    // once per test.
    void SetUp() override {
        fs::create_directories(theme);
        write(theme / "normal.cur", normal_cur);
        write(theme / "hand.ani", hand_ani);
        write(theme / "wait.cur", wait_cur);
        write(theme / "wait.ani", hand_ani);  // a .cur wins, as in the browser
        write(theme / "readme.txt", notes);
    }

    // EXPECT rather than ASSERT, which cannot leave a function that returns a value. The failure's
    // text is asked for just when there is a failure.
    ThemeModel loaded() {
        auto model = ThemeModel::load(theme, sink);
        EXPECT_TRUE(model.ok()) << (model.ok() ? "" : model.failure().text);
        return std::move(*model);
    }

    TempFolder folder;
    const fs::path root = folder / "CursorThemes";
    const fs::path theme = root / u8("我的主题");
    RecordingSink sink;
};

TEST_F(ThemeModelTest, LoadsEveryRoleInTheSelectionOrderWithItsFileAndProblems) {
    const ThemeModel model = loaded();
    ASSERT_EQ(model.roles().size(), cursor_types.size());
    for (std::size_t i = 0; i < cursor_types.size(); ++i) EXPECT_EQ(model.roles()[i].id, cursor_types[i].id) << i;
    EXPECT_EQ(model.name(), "我的主题");
    EXPECT_EQ(model.role(OCR_NORMAL)->file->bytes, normal_cur);
    EXPECT_EQ(model.role(OCR_HAND)->file->extension, ".ani");
    EXPECT_EQ(model.role(OCR_WAIT)->file->bytes, wait_cur);
    EXPECT_EQ(model.role(OCR_WAIT)->file->extension, ".cur");
    EXPECT_FALSE(model.role(OCR_IBEAM)->file);
    // The normal role's two sizes disagree; it lacks a 48 between them, and
    // the hand and the busy role lack every size below their 64; fourteen
    // roles are empty.
    const auto problems = model.problems();
    ASSERT_EQ(problems.size(), 2u + 2u + 14u);
    EXPECT_EQ(problems.front().kind, ProblemKind::hot_spots_disagree);
    EXPECT_EQ(problems.front().role, OCR_NORMAL);
    EXPECT_FALSE(model.modified());
    EXPECT_FALSE(model.changed_on_disk());
}

TEST_F(ThemeModelTest, EditsStayInTheCopyUntilSavedThenTheFolderHoldsThemAndTheUsersOtherFiles) {
    ThemeModel model = loaded();
    ASSERT_TRUE(model.set_hot_spot(OCR_NORMAL, {10, 10}).ok());
    ASSERT_TRUE(model.align_hot_spots(OCR_HAND).ok());
    ASSERT_TRUE(model.add_missing_sizes(OCR_WAIT).ok());
    // Has to follow the line above: the appstarting role takes over what the wait role holds at
    // that moment, and the two saved files are compared as equal below.
    ASSERT_TRUE(model.fill_role_from(OCR_APPSTARTING, OCR_WAIT).ok());
    model.clear_role(OCR_HAND);
    EXPECT_TRUE(model.modified());
    EXPECT_EQ(read(theme / "normal.cur"), normal_cur);  // nothing written yet
    EXPECT_TRUE(model.problems().front().kind != ProblemKind::hot_spots_disagree);

    const auto saved = model.save(sink);
    ASSERT_TRUE(saved.ok()) << saved.failure().text;
    EXPECT_EQ(*saved, theme);
    // hand.ani goes with its cleared role. wait.ani goes as well, as the second file of a role
    // that was edited, so one file is left for that role. readme.txt belongs to no role and stays.
    EXPECT_EQ(names_in(theme), (std::vector<std::string>{"appstarting.cur", "normal.cur", "readme.txt", "wait.cur"}));
    EXPECT_EQ(read(theme / "normal.cur"), model.role(OCR_NORMAL)->file->bytes);
    EXPECT_EQ(read(theme / "appstarting.cur"), read(theme / "wait.cur"));
    EXPECT_EQ(read(theme / "readme.txt"), notes);
    // Nothing of the build is left beside the theme.
    EXPECT_EQ(names_in(root), (std::vector<std::string>{"我的主题"}));
    EXPECT_FALSE(model.modified());
    EXPECT_FALSE(model.changed_on_disk());
    // This is the sink's whole text, so loading and editing this theme wrote nothing to it.
    EXPECT_EQ(sink.text(), "主题已保存: " + platform::utf8_of(theme) + "\n");
}

TEST_F(ThemeModelTest, AFolderChangedSinceLoadIsNotOverwrittenUnlessAsked) {
    const struct {
        const char* name;
        void (*change)(const fs::path& theme);
    } cases[] = {
        {"a role file rewritten", [](const fs::path& t) { write(t / "normal.cur", cur_of({{48, 48, 0, 0}})); }},
        {"a file added", [](const fs::path& t) { write(t / "ibeam.cur", cur_of({{32, 32, 0, 0}})); }},
        {"a file removed", [](const fs::path& t) { fs::remove(t / "readme.txt"); }},
        {"the folder gone", [](const fs::path& t) { fs::remove_all(t); }},
        {"an unedited role file rewritten", [](const fs::path& t) { write(t / "wait.cur", cur_of({{48, 48, 0, 0}})); }},
        // Under Wine a file rewritten right after load keeps its time.
        {"an unedited role file rewritten at its size and time",
         [](const fs::path& t) {
             // A 64 by 64 image with its hot spot at 31 makes a file as long as the one it
             // replaces, and the time is put back, so neither size nor time gives the change away;
             // the contents have to be compared.
             const auto time = fs::last_write_time(t / "wait.cur");
             write(t / "wait.cur", cur_of({{64, 64, 31, 31}}));
             fs::last_write_time(t / "wait.cur", time);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(root);
        SetUp();
        ThemeModel model = loaded();
        ASSERT_TRUE(model.set_hot_spot(OCR_NORMAL, {3, 3}).ok());
        c.change(theme);
        // Taken after the change, so the refused save is measured against what the outsider left;
        // a folder that is gone counts as an empty list.
        const auto before = fs::exists(theme) ? names_in(theme) : std::vector<std::string>{};
        EXPECT_TRUE(model.changed_on_disk());
        const auto refused = model.save(sink);
        ASSERT_FALSE(refused.ok());
        EXPECT_EQ(refused.failure().kind, FailureKind::changed_on_disk);
        EXPECT_EQ(fs::exists(theme) ? names_in(theme) : std::vector<std::string>{}, before);
        // The refused save leaves no build beside the theme, and does not make a vanished folder
        // again.
        EXPECT_EQ(names_in(root).size(), fs::exists(theme) ? 1u : 0u);

        // Overwritten means every role as the model holds it, the ones
        // nobody edited too.
        const auto saved = model.save(sink, true);
        ASSERT_TRUE(saved.ok()) << saved.failure().text;
        for (const ThemeRole& role : model.roles()) {
            if (!role.file) continue;
            // wait.cur shows it: the role has no edit, yet two cases rewrote its file, and a save
            // that carried unedited files over from the disk would keep the outsider's bytes.
            EXPECT_EQ(read(theme / (std::string(role.key) + role.file->extension)), role.file->bytes) << role.key;
        }
        // The save takes the new folder as the state to compare with, or the next plain save would
        // be refused.
        EXPECT_FALSE(model.changed_on_disk());
    }
}

TEST_F(ThemeModelTest, ANewThemeIsSavedUnderItsNameButNeverOverAnother) {
    ThemeModel fresh(root, "新主题");
    EXPECT_EQ(fresh.problems().size(), cursor_types.size());
    ASSERT_TRUE(fresh.set_role(OCR_NORMAL, wait_cur).ok());
    ASSERT_TRUE(fresh.save(sink).ok());
    EXPECT_EQ(names_in(root / u8("新主题")), std::vector<std::string>{"normal.cur"});

    // A folder of that name already stands, but this model did not load it; the save refuses with
    // the same kind as for a folder changed since load.
    ThemeModel same_name(root, "新主题");
    ASSERT_TRUE(same_name.set_role(OCR_HAND, wait_cur).ok());
    const auto refused = same_name.save(sink);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.failure().kind, FailureKind::changed_on_disk);
    EXPECT_EQ(names_in(root / u8("新主题")), std::vector<std::string>{"normal.cur"});
}

TEST_F(ThemeModelTest, TheDeveloperThemeIsOpenedAsACopyAndSavedUnderANewName) {
    const fs::path developer = folder / "kaifaze_zhuti";
    fs::create_directories(developer);
    // This theme's files carry Chinese names in place of the role keys: 常态 is the normal role, 手指形
    // the hand.
    write(developer / u8("常态.cur"), wait_cur);
    write(developer / u8("手指形.ani"), hand_ani);
    auto model = ThemeModel::load_developer_theme(developer, sink);
    ASSERT_TRUE(model.ok());
    EXPECT_EQ(model->role(OCR_HAND)->file->bytes, hand_ani);
    // The model has no folder it may save to until save_as gives it one.
    const auto refused = model->save(sink);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.failure().kind, FailureKind::unsupported);

    const auto copy = model->save_as(root, "开发版的副本", sink);
    ASSERT_TRUE(copy.ok()) << copy.failure().text;
    EXPECT_EQ(names_in(root / u8("开发版的副本")), (std::vector<std::string>{"hand.ani", "normal.cur"}));
    EXPECT_EQ(names_in(developer), (std::vector<std::string>{"常态.cur", "手指形.ani"}));
    // From then on the copy is the theme being edited.
    ASSERT_TRUE(model->set_hot_spot(OCR_NORMAL, {1, 1}).ok());
    ASSERT_TRUE(model->save(sink).ok());
    EXPECT_EQ(read(root / u8("开发版的副本") / "normal.cur"), model->role(OCR_NORMAL)->file->bytes);
    // SetUp made a folder of this name, and save_as, like save, does not write over a folder the
    // model does not hold.
    const auto taken = model->save_as(root, "我的主题", sink);
    ASSERT_FALSE(taken.ok());
    EXPECT_EQ(taken.failure().kind, FailureKind::changed_on_disk);
}

TEST_F(ThemeModelTest, FilesThatAreNoCursorAreRefusedAndKeptAsTheyAre) {
    // 40 bytes keep the 6-byte header and the 16-byte directory entry whole and break off 18 bytes
    // later, so the damage lies in the image.
    const auto cut = std::vector<std::uint8_t>(wait_cur.begin(), wait_cur.begin() + 40);
    write(theme / "ibeam.cur", cut);
    write(theme / "cross.cur", notes);
    write(theme / "help.cur", {});
    // Sound in form but of another type, so it is `unsupported` where broken bytes are `damaged`.
    write(theme / "sizeall.cur", cur_of({{16, 16, 0, 0}}, 1));  // an icon
    fs::create_directory(theme / "uparrow.cur");
    ThemeModel model = loaded();
    const struct {
        std::uint32_t role;
        FailureKind kind;
    } cases[] = {
        {OCR_IBEAM, FailureKind::damaged}, {OCR_CROSS, FailureKind::damaged},    {OCR_HELP, FailureKind::damaged},
        {OCR_SIZEALL, FailureKind::unsupported}, {OCR_UP, FailureKind::unsupported},
    };
    for (const auto& c : cases) {
        const ThemeRole& role = *model.role(c.role);
        EXPECT_FALSE(role.file) << role.key;
        ASSERT_TRUE(role.load_failure) << role.key;
        EXPECT_EQ(role.load_failure->kind, c.kind) << role.key << ": " << role.load_failure->text;
        // An unreadable role has this one problem; it is not reported as empty on top of it.
        ASSERT_EQ(role.problems.size(), 1u);
        EXPECT_EQ(role.problems.front().kind, ProblemKind::unreadable);
    }
    EXPECT_NE(sink.text().find("跳过 "), std::string::npos);
    const auto refused = model.set_role(OCR_NO, notes);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.failure().kind, FailureKind::damaged);
    EXPECT_FALSE(model.role(OCR_NO)->file);

    // Saving another edit keeps every one of them, and the folder, as it was.
    ASSERT_TRUE(model.set_hot_spot(OCR_WAIT, {1, 1}).ok());
    // The save puts a new folder in the old one's place, so what the model could not read has to
    // be carried over, or the user would lose it.
    ASSERT_TRUE(model.save(sink).ok());
    EXPECT_EQ(read(theme / "ibeam.cur"), cut);
    EXPECT_EQ(read(theme / "cross.cur"), notes);
    EXPECT_EQ(read(theme / "normal.cur"), normal_cur);  // not edited: taken over as it was
    EXPECT_EQ(read(theme / "hand.ani"), hand_ani);
    EXPECT_TRUE(fs::is_directory(theme / "uparrow.cur"));
    // A role the user sets replaces what could not be read.
    ASSERT_TRUE(model.set_role(OCR_IBEAM, wait_cur).ok());
    ASSERT_TRUE(model.save(sink).ok());
    EXPECT_EQ(read(theme / "ibeam.cur"), wait_cur);
}

TEST_F(ThemeModelTest, RenamingTakesOnlyAFreeSafeName) {
    write(root / "file.txt", notes);
    const struct {
        std::string name;
        bool renamed;
        // Looked at in the refused rows alone; in the others it is a filler.
        FailureKind kind;
    } cases[] = {
        {"a/b", false, FailureKind::unsupported},
        {"CON", false, FailureKind::unsupported},
        {"", false, FailureKind::unsupported},
        {"名字。", true, FailureKind::unsupported},
        {"file.txt", false, FailureKind::refused_by_system},
        {"另一个", true, FailureKind::unsupported},
    };
    // Follows the folder through the renames that succeed, so a later row starts from its newest
    // name.
    fs::path current = theme;
    for (const auto& c : cases) {
        // Names unfit by form, `a/b`, `CON` and the empty one, give `unsupported`; a name taken by
        // a file, `file.txt`, gives `refused_by_system`. Either way the folder stays where it was.
        const auto renamed = rename_theme_folder(current, c.name);
        ASSERT_EQ(renamed.ok(), c.renamed) << c.name;
        if (renamed.ok()) {
            current = *renamed;
            EXPECT_EQ(current, root / u8(c.name));
            EXPECT_EQ(read(current / "normal.cur"), normal_cur);
        } else {
            EXPECT_EQ(renamed.failure().kind, c.kind) << c.name;
            EXPECT_TRUE(fs::exists(current / "normal.cur"));
        }
    }
}

// A tile decodes, of a frame, only the image its size takes: the one
// source_for_size picks, with that image's own pixels and hot spot.
TEST(RoleImages, OnlyTheImageATileSizeTakesIsDecoded) {
    // The 256 is entry 2 and the 64 comes after it, so the choice cannot rest on the listed order.
    const std::vector<testing::EntrySpec> sizes{{32, 32, 3, 3}, {48, 48, 4, 4}, {256, 256, 30, 30}, {64, 64, 6, 6}};
    auto cur = cur_of(sizes);
    // The 256 PNG's compressed pixels broken under a sound chunk CRC: only
    // decoding that image finds it.
    const auto layout = cursor_layout(cur);
    ASSERT_TRUE(layout.ok());
    const CursorEntryLayout& png = layout->icons.front().entries[2];
    ASSERT_TRUE(png.png);
    const std::string_view stored(reinterpret_cast<const char*>(cur.data() + png.image_offset), png.image_size);
    const std::size_t idat = png.image_offset + stored.find("IDAT");
    // A PNG chunk is a 4-byte length, high byte first, then the type, the data and a CRC. So the
    // length ends where `IDAT` begins: 00 00 01 2C would be 300.
    const std::size_t length = std::size_t{cur[idat - 4]} << 24 | std::size_t{cur[idat - 3]} << 16 | cur[idat - 2] << 8 | cur[idat - 1];
    // Starts at 2 to spare the two bytes of the zlib header, so the stream still looks sound from
    // its start.
    for (std::size_t i = 2; i < length; ++i) cur[idat + 4 + i] ^= 0x5A;
    // The CRC runs over the type and the data, hence 4 + length, and is written back high byte
    // first.
    const std::uint32_t crc = zlib::crc32(std::span(cur).subspan(idat, 4 + length));
    for (int i = 0; i < 4; ++i) cur[idat + 4 + length + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
    auto file = read_role_file(cur);
    ASSERT_TRUE(file.ok()) << file.failure().text;
    // The image taken is the smallest not below the tile's side, or the largest if there is none:
    // 40 takes 48, while 96 and 300 both reach the broken 256 and fail. Sides up to 64 succeed,
    // which proves the broken image was left alone.
    const struct {
        int side;
        int width;  // of the image decoded; 0: the broken PNG's refusal
        std::uint16_t hot_x;
    } cases[] = {{24, 32, 3}, {32, 32, 3}, {40, 48, 4}, {48, 48, 4}, {64, 64, 6}, {96, 0, 0}, {300, 0, 0}};
    for (const auto& c : cases) {
        const auto image = decode_role_image(*file, 0, c.side);
        if (c.width == 0) {
            EXPECT_FALSE(image.ok()) << c.side;
            continue;
        }
        ASSERT_TRUE(image.ok()) << c.side << ": " << image.failure().text;
        // The picture is compared at the image's own width: it is not scaled to the tile.
        EXPECT_EQ(image->image, testing::cursor_picture(c.width, c.width)) << c.side;
        EXPECT_EQ(image->hot_x, c.hot_x) << c.side;
    }

    // An animation's frames one by one; none beyond its last.
    auto ani = read_role_file(ani_of({{{32, 32, 1, 1}, {64, 64, 2, 2}}, {{32, 32, 5, 5}, {64, 64, 10, 10}}}, 3));
    ASSERT_TRUE(ani.ok());
    EXPECT_EQ(ani->sequence, (std::vector<std::uint32_t>{0, 1}));
    EXPECT_EQ(ani->rates_jiffies, (std::vector<std::uint32_t>{3, 3}));
    // A hot spot of 5 belongs to the 32 of the second frame; the first frame's 32 has 1, and the
    // second frame's 64 has 10.
    const auto second = decode_role_image(*ani, 1, 32);
    ASSERT_TRUE(second.ok());
    EXPECT_EQ(second->hot_x, 5);
    EXPECT_EQ(second->image.width(), 32);
    EXPECT_EQ(decode_role_image(*ani, 2, 32).failure().kind, FailureKind::not_found);
}

}  // namespace
}  // namespace quorvel::studio
