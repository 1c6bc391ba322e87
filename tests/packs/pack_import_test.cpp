// A planned pack becomes a new theme folder, whole or not at all, under a
// name Windows accepts, never in place of anything that exists.

#include "engine/packs/pack_import.h"

#include "engine/cursor_kinds.h"
#include "tests/packs/import_fixture.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace quorvel::testing {
namespace {

namespace fs = std::filesystem;
using packs::import_pack;

std::vector<std::uint8_t> read_bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(PackImport, WritesEachKindUnderItsThemeKeyIntoANewRoot) {
    TempFolder home;
    const fs::path root = home / "Documents" / "Quorvel" / "CursorThemes";
    const auto pack = blue_pack();
    const auto imported = import_pack(pack.source, pack.plan, root);
    ASSERT_TRUE(imported) << imported.error().message;
    EXPECT_EQ(*imported, root / "Blue");
    EXPECT_EQ(entries_of(root), std::set<std::string>{"Blue"});
    EXPECT_EQ(entries_of(*imported), (std::set<std::string>{"normal.cur", "wait.ani"}));
    EXPECT_EQ(read_bytes(*imported / "normal.cur"), cur_bytes());
    EXPECT_EQ(read_bytes(*imported / "wait.ani"), ani_bytes());
}

// An empty folder is taken as well: a plain rename would replace it.
TEST(PackImport, NumbersANameThatIsTakenAndLeavesWhatHasItAlone) {
    TempFolder root;
    fs::create_directory(root / "Blue");
    std::ofstream(root / "Blue" / "normal.cur") << "theirs";
    std::ofstream(root / "Blue (2)") << "a file";
    fs::create_directory(root / "Blue (3)");
    const auto pack = blue_pack();
    const auto fourth = import_pack(pack.source, pack.plan, root.path());
    ASSERT_TRUE(fourth) << fourth.error().message;
    EXPECT_EQ(*fourth, root / "Blue (4)");
    const auto fifth = import_pack(pack.source, pack.plan, root.path());
    ASSERT_TRUE(fifth) << fifth.error().message;
    EXPECT_EQ(*fifth, root / "Blue (5)");
    EXPECT_EQ(read_bytes(root / "Blue" / "normal.cur"), bytes_of("theirs"));
    EXPECT_EQ(entries_of(root / "Blue"), std::set<std::string>{"normal.cur"});
    EXPECT_EQ(read_bytes(root / "Blue (2)"), bytes_of("a file"));
    EXPECT_TRUE(entries_of(root / "Blue (3)").empty());
    EXPECT_EQ(entries_of(root.path()), (std::set<std::string>{"Blue", "Blue (2)", "Blue (3)", "Blue (4)", "Blue (5)"}));
}

std::string repeated(std::string_view text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

TEST(PackImport, MakesEveryNameASafeFolderName) {
    const std::pair<std::string, std::string> cases[] = {
        {"Blue Glass", "Blue Glass"},
        {"..", "导入的光标主题"},
        {".", "导入的光标主题"},
        {"", "导入的光标主题"},
        {" . . ", "导入的光标主题"},
        {"CON", "_CON"},
        {"nul.txt", "_nul.txt"},
        {"Com1", "_Com1"},
        {"LPT9 .x", "_LPT9 .x"},
        {"COM10", "COM10"},
        {"a/b", "a_b"},
        {"x. ", "x"},
        {"  lead", "lead"},
        {"a<b>c:d\"e\\f|g?h*i", "a_b_c_d_e_f_g_h_i"},
        {"tab\there\x7f", "tab_here_"},
        {"quorvel-part-123", "_quorvel-part-123"},
        {std::string(70, 'x'), std::string(64, 'x')},
        {"光" + std::string(100, 'x'), "光" + std::string(63, 'x')},
        {"\xC0\xB6\xC9\xAB", "蓝色"},  // GBK, not UTF-8
        // Four bytes a character: cut between characters, room left for " (1000)".
        {repeated("😀", 64), repeated("😀", 62)},
        {repeated("𠀀", 63) + "x", repeated("𠀀", 62)},
        {"x" + repeated("𠀀", 63), "x" + repeated("𠀀", 61)},
        {repeated("光", 64), repeated("光", 64)},
    };
    for (const auto& [name, expected] : cases) EXPECT_EQ(packs::safe_folder_name(name), expected) << name;

    // The longest name is taken by the file system, numbered too.
    TempFolder root;
    const std::string emoji = repeated("😀", 64);
    for (const std::string& unsafe : {std::string(".."), std::string("a/b"), std::string("x. "), emoji, emoji}) {
        const auto pack = blue_pack(unsafe);
        const auto imported = import_pack(pack.source, pack.plan, root.path());
        ASSERT_TRUE(imported) << imported.error().message;
        EXPECT_EQ((*imported).parent_path(), root.path());
    }
    EXPECT_EQ(entries_of(root.path()), (std::set<std::string>{"导入的光标主题", "a_b", "x", repeated("😀", 62),
                                                              repeated("😀", 62) + " (2)"}));
}

TEST(PackImport, RefusesARootThatIsAFile) {
    TempFolder home;
    std::ofstream(home / "CursorThemes") << "a file";
    const auto pack = blue_pack();
    const auto imported = import_pack(pack.source, pack.plan, home / "CursorThemes");
    ASSERT_FALSE(imported);
    EXPECT_TRUE(imported.error().message.starts_with("无法创建光标主题文件夹 ")) << imported.error().message;
    EXPECT_EQ(read_bytes(home / "CursorThemes"), bytes_of("a file"));
    EXPECT_EQ(entries_of(home.path()), std::set<std::string>{"CursorThemes"});
}

TEST(PackImport, RefusesAPlanWithoutCursorsBeforeTouchingTheDisk) {
    TempFolder home;
    auto pack = blue_pack();
    auto missing = pack.plan;
    missing.roles.push_back({OCR_HAND, "gone.cur"});
    auto not_cursor = pack;
    not_cursor.source.files[0].bytes = bytes_of("RIFF....AVI ");
    auto empty = pack.plan;
    empty.roles.clear();
    const std::pair<platform::Result<fs::path>, std::string> cases[] = {
        {import_pack(pack.source, missing, home / "themes"), "光标包中没有文件 gone.cur"},
        {import_pack(not_cursor.source, not_cursor.plan, home / "themes"), "光标包中的文件 Normal Select.cur 不是光标文件"},
        {import_pack(pack.source, empty, home / "themes"), "光标包中没有可用的光标文件"},
    };
    for (const auto& [imported, message] : cases) {
        ASSERT_FALSE(imported);
        EXPECT_EQ(imported.error().message, message);
    }
    EXPECT_TRUE(entries_of(home.path()).empty());
}

}  // namespace
}  // namespace quorvel::testing
