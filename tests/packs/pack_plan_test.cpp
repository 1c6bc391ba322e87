// Which file of a pack serves which kind: from its .inf, or from the file
// names, every file checked as a cursor before it is taken.

#include "engine/packs/pack_plan.h"

#include "engine/cursor_kinds.h"
#include "tests/packs/pack_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace quorvel::testing {
namespace {

using packs::PackFile;
using packs::PackPlan;
using packs::PackSource;
using Roles = std::vector<std::pair<std::uint32_t, std::string>>;
using Unused = std::vector<std::pair<std::string, std::string>>;

Roles roles_of(const PackPlan& plan) {
    Roles roles;
    for (const auto& role : plan.roles) roles.emplace_back(role.kind_id, role.file);
    return roles;
}

Unused unused_of(const PackPlan& plan) {
    Unused unused;
    for (const auto& file : plan.unused) unused.emplace_back(file.path, file.reason);
    std::sort(unused.begin(), unused.end());
    return unused;
}

std::vector<std::uint32_t> kinds_except(std::initializer_list<std::uint32_t> taken) {
    std::vector<std::uint32_t> rest;
    for (const std::uint32_t id : CURSOR_TYPES) {
        if (std::find(taken.begin(), taken.end(), id) == taken.end()) rest.push_back(id);
    }
    return rest;
}

// A pack as they come: a GBK .inf with [Strings] and %10% paths, names in
// other letter cases than the files', a file the .inf names but the pack
// lacks, one that is no cursor, a file of the same name in another folder,
// a spare cursor, a picture, and an entry the reader refused.
PackSource realistic_pack() {
    const std::string inf =
        "[Version]\r\nsignature=\"$CHICAGO$\"\r\n"
        "[DefaultInstall]\r\nAddReg = Scheme.Reg, Wreg\r\n"
        "[Scheme.Reg]\r\nHKCU,\"Control Panel\\Cursors\\Schemes\",\"%SCHEME_NAME%\",,"
        "\"%10%\\%CUR_DIR%\\%pointer%,%10%\\%CUR_DIR%\\%help%\"\r\n"
        "[Wreg]\r\n"
        "HKCU,\"Control Panel\\Cursors\",Arrow,0x00020000,\"%10%\\%CUR_DIR%\\%pointer%\"\r\n"
        "HKCU,\"Control Panel\\Cursors\",Help,0x00020000,\"%10%\\%CUR_DIR%\\%help%\"\r\n"
        "HKCU,\"Control Panel\\Cursors\",Wait,0x00020000,\"%10%\\%CUR_DIR%\\%busy%\"\r\n"
        "HKCU,\"Control Panel\\Cursors\",IBeam,0x00020000,\"%10%\\%CUR_DIR%\\text.cur\"\r\n"
        "HKCU,\"Control Panel\\Cursors\",Hand,0x00020000,\"%10%\\%CUR_DIR%\\link.cur\"\r\n"
        "[Strings]\r\nCUR_DIR = \"Cursors\\\xC0\xB6\xC9\xAB\"\r\n"
        "SCHEME_NAME = \"\xC0\xB6\xC9\xAB\xB7\xBD\xB0\xB8\"\r\n"
        "pointer = \"normal select.cur\"\r\nhelp = \"\xBC\xFD\xCD\xB7.cur\"\r\nbusy = \"BUSY.ANI\"\r\n";
    PackSource source;
    source.name = "blue-pack";
    source.files = {
        {"other/Normal Select.cur", cur_bytes(9)},
        {"Blue Pack/Install.INF", bytes_of(inf)},
        {"Blue Pack/Normal Select.CUR", cur_bytes()},
        {"Blue Pack/箭头.cur", cur_bytes(2)},
        {"Blue Pack/Busy.ani", ani_bytes()},
        {"Blue Pack/Text.cur", bytes_of("\x89PNG\r\n\x1a\n not a cursor")},
        {"Blue Pack/extra.cur", cur_bytes(3)},
        {"Blue Pack/preview.png", bytes_of("\x89PNG\r\n\x1a\n")},
    };
    source.skipped = {{"../outside.cur", "路径指向包外"}};
    return source;
}

TEST(PackPlan, TakesTheRolesTheInfNamesAndListsWhatItCannotUse) {
    const PackPlan plan = packs::plan_pack(realistic_pack());
    EXPECT_EQ(plan.roles_from, packs::RoleSource::inf);
    EXPECT_EQ(plan.scheme_name, "蓝色方案");
    EXPECT_EQ(roles_of(plan), (Roles{{OCR_NORMAL, "Blue Pack/Normal Select.CUR"},
                                     {OCR_WAIT, "Blue Pack/Busy.ani"},
                                     {OCR_HELP, "Blue Pack/箭头.cur"}}));
    EXPECT_EQ(plan.empty_roles, kinds_except({OCR_NORMAL, OCR_WAIT, OCR_HELP}));
    const Unused unused = unused_of(plan);
    ASSERT_EQ(unused.size(), 5u) << ::testing::PrintToString(unused);
    EXPECT_EQ(unused[0], (std::pair<std::string, std::string>{"%10%\\Cursors\\蓝色\\link.cur", "包中没有这个文件"}));
    EXPECT_EQ(unused[1], (std::pair<std::string, std::string>{"../outside.cur", "路径指向包外"}));
    EXPECT_EQ(unused[2].first, "Blue Pack/Text.cur");
    EXPECT_TRUE(unused[2].second.starts_with("不是有效的光标文件")) << unused[2].second;
    EXPECT_EQ(unused[3].first, "Blue Pack/extra.cur");
    EXPECT_EQ(unused[4].first, "other/Normal Select.cur");
}

struct PlanCase {
    const char* name;
    PackSource source;
    std::string scheme_name;
    Roles roles;
    packs::RoleSource roles_from;
};

// Named by its case in test listings, not by its bytes.
void PrintTo(const PlanCase& c, std::ostream* out) { *out << c.name; }

class PackForms : public ::testing::TestWithParam<PlanCase> {};

TEST_P(PackForms, GiveTheirRoles) {
    const PackPlan plan = packs::plan_pack(GetParam().source);
    EXPECT_EQ(plan.scheme_name, GetParam().scheme_name);
    EXPECT_EQ(roles_of(plan), GetParam().roles);
    EXPECT_EQ(plan.roles_from, GetParam().roles_from);
}

std::vector<std::uint8_t> scheme_inf(std::string_view name, std::string_view paths) {
    return bytes_of("[R]\nHKCU,\"Control Panel\\Cursors\\Schemes\",\"" + std::string(name) + "\",,\"" +
                    std::string(paths) + "\"\n");
}

PackSource source_of(std::vector<PackFile> files, std::optional<std::string> chosen_inf = std::nullopt) {
    return {"pack", std::move(files), {}, std::move(chosen_inf), {}, std::nullopt};
}

INSTANTIATE_TEST_SUITE_P(
    Packs, PackForms,
    ::testing::Values(
        PlanCase{"Utf16InfWithSchemesLineOnly",
                 source_of({{"install.inf", utf16_of("[R]\r\nHKCU,\"Control Panel\\Cursors\\Schemes\",\"夜\",,"
                                                     "\"a.cur,,c.ANI\"\r\n", false)},
                            {"A.CUR", cur_bytes()},
                            {"c.ani", ani_bytes()}}),
                 "夜", {{OCR_NORMAL, "A.CUR"}, {OCR_APPSTARTING, "c.ani"}}, packs::RoleSource::inf},
        // Whether a file is animated is read from its bytes, not its name.
        PlanCase{"NoInfNamesGuessed",
                 source_of({{"cursors/Link Select.ani", cur_bytes()},
                            {"cursors/busy.cur", ani_bytes()},
                            {"cursors/readme.txt", bytes_of("hello")}}),
                 "pack", {{OCR_HAND, "cursors/Link Select.ani"}, {OCR_WAIT, "cursors/busy.cur"}}, packs::RoleSource::file_names},
        // An .inf that names no cursor leaves the names to speak.
        PlanCase{"InfWithoutRoles",
                 source_of({{"setup.inf", bytes_of("[Strings]\nSCHEME_NAME=Named\n")}, {"hand.cur", cur_bytes()}}),
                 "Named", {{OCR_HAND, "hand.cur"}}, packs::RoleSource::file_names},
        // Which .inf: the chosen one; else install.inf; else the shallowest.
        PlanCase{"ChosenInf",
                 source_of({{"install.inf", scheme_inf("I", "a.cur")}, {"b/other.inf", scheme_inf("O", "a.cur")},
                            {"a.cur", cur_bytes()}},
                           "b/other.inf"),
                 "O", {{OCR_NORMAL, "a.cur"}}, packs::RoleSource::inf},
        PlanCase{"InstallInfInAnyCase",
                 source_of({{"a.inf", scheme_inf("A", "a.cur")}, {"x/INSTALL.inf", scheme_inf("I", "a.cur")},
                            {"a.cur", cur_bytes()}}),
                 "I", {{OCR_NORMAL, "a.cur"}}, packs::RoleSource::inf},
        PlanCase{"ShallowestInf",
                 source_of({{"x/y/deep.inf", scheme_inf("D", "a.cur")}, {"x/b.inf", scheme_inf("B", "a.cur")},
                            {"x/a.inf", scheme_inf("A", "a.cur")}, {"a.cur", cur_bytes()}}),
                 "A", {{OCR_NORMAL, "a.cur"}}, packs::RoleSource::inf}),
    [](const auto& info) { return std::string(info.param.name); });

// Two files for one kind: the exact name wins, then the shallower file,
// then the first in path order; the others are listed.
TEST(PackPlan, GivesAKindClaimedTwiceToOneFileAndListsTheOther) {
    const PackPlan plan = packs::plan_pack(source_of({{"b/wait 2.ani", ani_bytes()},
                                                      {"b/Wait.cur", cur_bytes()},
                                                      {"b/hand.cur", cur_bytes()},
                                                      {"a/hand.cur", cur_bytes()},
                                                      {"b/broken.cur", bytes_of("RIFF")},
                                                      {"b/icon.ico", bytes_of("not even an icon")}}));
    EXPECT_EQ(roles_of(plan), (Roles{{OCR_HAND, "a/hand.cur"}, {OCR_WAIT, "b/Wait.cur"}}));
    const Unused unused = unused_of(plan);
    ASSERT_EQ(unused.size(), 3u) << ::testing::PrintToString(unused);
    EXPECT_EQ(unused[0].first, "b/broken.cur");
    EXPECT_EQ(unused[1], (std::pair<std::string, std::string>{"b/hand.cur", "「手形指针」已由 a/hand.cur 提供"}));
    EXPECT_EQ(unused[2], (std::pair<std::string, std::string>{"b/wait 2.ani", "「等待光标」已由 b/Wait.cur 提供"}));
}

// Only the files taken are decoded whole; one that fails then is listed,
// and its kind goes to the next file that claims it, or stays empty.
TEST(PackPlan, GivesAKindWhoseFileDoesNotDecodeToTheNextClaimant) {
    const PackPlan guessed = packs::plan_pack(source_of({{"a/wait.cur", short_png_cur_bytes()},
                                                         {"b/wait 2.ani", ani_bytes()},
                                                         {"b/wait 3.cur", cur_bytes()}}));
    EXPECT_EQ(roles_of(guessed), (Roles{{OCR_WAIT, "b/wait 2.ani"}}));
    const Unused unused = unused_of(guessed);
    ASSERT_EQ(unused.size(), 2u) << ::testing::PrintToString(unused);
    EXPECT_EQ(unused[0].first, "a/wait.cur");
    EXPECT_TRUE(unused[0].second.starts_with("不是有效的光标文件")) << unused[0].second;
    EXPECT_EQ(unused[1], (std::pair<std::string, std::string>{"b/wait 3.cur", "「等待光标」已由 b/wait 2.ani 提供"}));

    const PackPlan named = packs::plan_pack(source_of({{"install.inf", scheme_inf("S", "a.cur,b.cur")},
                                                       {"a.cur", short_png_cur_bytes()},
                                                       {"b.cur", cur_bytes()}}));
    EXPECT_EQ(roles_of(named), (Roles{{OCR_HELP, "b.cur"}}));
    ASSERT_EQ(named.unused.size(), 1u);
    EXPECT_EQ(named.unused[0].path, "a.cur");
}

// A pack of many copies: each kind's file is read whole once, counted as it
// is, and the plan stops when the user does.
TEST(PackPlan, CountsTheKindsReadWholeAndStopsWhenTold) {
    std::vector<PackFile> files;
    for (const char* name : {"hand", "wait", "help"}) {
        for (int copy = 1; copy <= 30; ++copy) files.push_back({name + (" " + std::to_string(copy)) + ".cur", cur_bytes()});
    }
    const PackSource source = source_of(std::move(files));
    std::vector<std::pair<std::size_t, std::size_t>> told;
    const auto plan = packs::plan_pack(source, [&](std::size_t done, std::size_t total) {
        told.emplace_back(done, total);
        return true;
    });
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->roles.size(), 3u);
    EXPECT_EQ(plan->unused.size(), 87u);
    EXPECT_EQ(told, (std::vector<std::pair<std::size_t, std::size_t>>{{1, 3}, {2, 3}, {3, 3}}));

    int asked = 0;
    EXPECT_FALSE(packs::plan_pack(source, [&](std::size_t, std::size_t) { return ++asked < 2; }));
    EXPECT_EQ(asked, 2);
}

// An .inf whose strings would blow up is listed with why, and the names
// speak instead of it.
TEST(PackPlan, ListsAnInfThatBlowsUpAndGuessesFromTheNames) {
    std::string inf = "[Strings]\ns=\"" + std::string(60000, 's') + "\"\n[R]\nHKCU,\"Control Panel\\Cursors\",Arrow,0";
    for (int i = 0; i < 100; ++i) inf += ",%s%";
    const PackPlan plan = packs::plan_pack(source_of({{"install.inf", bytes_of(inf)}, {"hand.cur", cur_bytes()}}));
    EXPECT_EQ(plan.roles_from, packs::RoleSource::file_names);
    EXPECT_EQ(roles_of(plan), (Roles{{OCR_HAND, "hand.cur"}}));
    EXPECT_EQ(unused_of(plan), (Unused{{"install.inf", "字符串展开后过大（超过 4 MB），未读取"}}));
}

}  // namespace
}  // namespace quorvel::testing
