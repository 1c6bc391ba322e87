#include "engine/cursor_kinds.h"
#include "engine/named_scheme.h"
#include "tests/engine_core/engine_fixture.h"

using namespace quorvel;
using quorvel::platform::Error;
using Type = quorvel::platform::RegistryValue::Type;
using Lines = std::vector<std::string>;
using Values = std::map<std::string, std::string>;

namespace {

class NamedScheme : public quorvel::testing::EngineTest {
protected:
    NamedScheme() {
        // A scheme as the system's mouse settings leave it.
        fake.scheme = {{"", "Windows Aero"}, {"Scheme Source", "2"}, {"Arrow", "%SystemRoot%\\cursors\\aero_arrow.cur"},
                       {"Hand", ""}};
        fake.scheme_types = {{"Scheme Source", Type::dword}, {"Arrow", Type::expand_string}};
    }
};

}  // namespace

TEST_F(NamedScheme, TheUsersSchemeIsKeptWithItsTypesOnlyTheFirstTime) {
    const auto before = fake.scheme;
    ASSERT_TRUE(keep_original_cursor_scheme());
    ASSERT_TRUE(fake.original_scheme);
    Values kept = before;
    kept["Kept whole"] = "1";
    kept["Pointer size kept"] = "1";
    EXPECT_EQ(*fake.original_scheme, kept);
    EXPECT_EQ(fake.original_scheme_types,
              (quorvel::testing::FakePlatform::ValueTypes{{"Scheme Source", Type::dword},
                                                          {"Arrow", Type::expand_string},
                                                          {"Kept whole", Type::dword},
                                                          {"Pointer size kept", Type::dword}}));
    EXPECT_EQ(lines(), Lines{"已保存原来的光标方案"});

    // A theme applied since must not pass for the user's own scheme.
    fake.scheme["Arrow"] = "C:\\themes\\neon\\normal.cur";
    fake.calls.clear();
    ASSERT_TRUE(keep_original_cursor_scheme());
    EXPECT_EQ(fake.calls, (Lines{"open_Original", "get_value Original\\Kept whole",
                                 "get_value Original\\Pointer size kept", "close_Original"}));
    EXPECT_EQ(fake.original_scheme->at("Arrow"), "%SystemRoot%\\cursors\\aero_arrow.cur");
}

TEST_F(NamedScheme, AKeepCutShortOrMarkedUnreadablyIsNoSchemeOfTheUsersAndIsTakenAgain) {
    for (const char* mark : {"", "garbled"}) {
        fake.original_scheme = Values{{"Arrow", "C:\\themes\\neon\\normal.cur"}};
        if (*mark) {
            fake.original_scheme->emplace("Kept whole", mark);
            fake.original_scheme_types["Kept whole"] = Type::string;
        }
        ASSERT_TRUE(keep_original_cursor_scheme()) << mark;
        EXPECT_EQ(fake.original_scheme->at("Arrow"), "%SystemRoot%\\cursors\\aero_arrow.cur") << mark;
        EXPECT_EQ(fake.original_scheme->at("Kept whole"), "1") << mark;
        EXPECT_EQ(fake.original_scheme->size(), 6u) << mark;
    }
}

TEST_F(NamedScheme, ASchemeListsTheAppliedKindsInTheSystemsRoleOrderAndBecomesTheUsersChoice) {
    fake.scheme["Arrow"] = "C:\\t\\normal.cur";
    fake.scheme["Help"] = "C:\\t\\help.ani";
    fake.scheme["Person"] = "C:\\t\\person.cur";
    fake.scheme["Crosshair"] = "C:\\old\\cross.cur";  // written before, not by this theme
    fake.scheme_types.erase("Arrow");
    const std::string list = "C:\\t\\normal.cur,C:\\t\\help.ani,,,,,,,,,,,,,,,C:\\t\\person.cur";
    ASSERT_TRUE(save_named_scheme("neon_blue", {OCR_NORMAL, OCR_HELP, OCR_PERSON}));
    EXPECT_EQ(fake.named_schemes, (Values{{"neon_blue", list}}));
    EXPECT_EQ(fake.named_scheme_types.at("neon_blue"), Type::expand_string);
    EXPECT_EQ(fake.scheme.at(""), "neon_blue");
    EXPECT_EQ(fake.scheme.at("Scheme Source"), "1");
    EXPECT_EQ(fake.scheme_types.at("Scheme Source"), Type::dword);
    const Lines tail(fake.calls.end() - 7, fake.calls.end());
    EXPECT_EQ(tail, (Lines{"open_Schemes", "set_expand_string Schemes\\neon_blue = " + list, "set_string  = neon_blue",
                           "set_dword Scheme Source = 1", "close_Schemes", "close_cursor_scheme",
                           "reload_system_cursors"}));
    EXPECT_EQ(lines(), (Lines{"设置注册表: Schemes\\neon_blue = " + list, "设置注册表: (默认) = neon_blue",
                              "设置注册表: Scheme Source = 1", "光标方案 neon_blue 已保存"}));
}

TEST_F(NamedScheme, ASchemeThatCannotBeWrittenWhollyIsReported) {
    const struct {
        const char* name;
        void (*arrange)(quorvel::testing::FakePlatform&);
        std::string line;
    } cases[] = {
        // The list cannot quote a comma: the system would read two paths.
        {"a comma in a path", [](auto& os) { os.scheme["Hand"] = "C:\\a,b\\hand.cur"; },
         "保存光标方案失败: 路径含有逗号，无法列入方案: C:\\a,b\\hand.cur"},
        {"the schemes key refused", [](auto& os) { os.refused_value = "Schemes\\neon"; },
         "权限不足，需要管理员权限来修改注册表"},
        {"the choice refused", [](auto& os) { os.set_string_errors[""] = Error{1018, "Marked for deletion."}; },
         "保存光标方案失败: [错误码 1018] Marked for deletion."},
    };
    for (const auto& c : cases) {
        quorvel::testing::FakePlatform os;
        os.scheme = fake.scheme;
        c.arrange(os);
        quorvel::platform::ScopedOverride use(os);
        quorvel::testing::CapturedStreams streams;
        EXPECT_FALSE(save_named_scheme("neon", {OCR_HAND})) << c.name;
        EXPECT_EQ(streams.lines().back(), c.line) << c.name;
        EXPECT_EQ(std::count(os.calls.begin(), os.calls.end(), "reload_system_cursors"), 0) << c.name;
        EXPECT_NE(streams.errors().find("save_named_scheme"), std::string::npos) << c.name;
    }
}

TEST_F(NamedScheme, RestorePutsTheKeptSchemeBackWithItsTypesAndDropsIt) {
    ASSERT_TRUE(keep_original_cursor_scheme());
    ASSERT_TRUE(save_named_scheme("neon", {OCR_NORMAL}));
    fake.scheme["Arrow"] = "C:\\t\\normal.cur";
    fake.scheme["Pin"] = "C:\\t\\pin.cur";
    fake.scheme_types.erase("Arrow");
    const auto calls_before = fake.calls.size();
    ASSERT_TRUE(restore_original_cursor_scheme());
    // Values the user had come back as they were; those they lacked go.
    EXPECT_EQ(fake.scheme, (Values{{"", "Windows Aero"}, {"Scheme Source", "2"},
                                   {"Arrow", "%SystemRoot%\\cursors\\aero_arrow.cur"}, {"Hand", ""}}));
    EXPECT_EQ(fake.scheme_types, (quorvel::testing::FakePlatform::ValueTypes{{"Scheme Source", Type::dword},
                                                                            {"Arrow", Type::expand_string}}));
    EXPECT_FALSE(fake.original_scheme);
    EXPECT_EQ(fake.calls.back(), "reload_system_cursors");
    EXPECT_EQ(Lines(fake.calls.end() - 3, fake.calls.end() - 1), (Lines{"close_Original", "delete_Original"}));
    EXPECT_GT(fake.calls.size(), calls_before);
    EXPECT_EQ(lines().back(), "原来的光标方案已恢复");
}

// The pointer size the user chose in the system's settings is no part of a
// scheme, and the program never changed it.
TEST_F(NamedScheme, WithNothingKeptRestoreChoosesTheSystemsDefaultSchemeAndLeavesTheSize) {
    fake.scheme["Pin"] = "C:\\t\\pin.cur";
    fake.scheme["CursorBaseSize"] = "48";
    fake.scheme_types["CursorBaseSize"] = Type::dword;
    ASSERT_TRUE(restore_original_cursor_scheme());
    Values expected{{"", "Windows Default"}, {"Scheme Source", "2"}, {"CursorBaseSize", "48"}};
    for (const CursorKind& kind : CURSOR_KINDS) expected[std::string(kind.registry_value)] = "";
    EXPECT_EQ(fake.scheme, expected);
    EXPECT_EQ(fake.scheme_types, (quorvel::testing::FakePlatform::ValueTypes{{"Scheme Source", Type::dword},
                                                                            {"CursorBaseSize", Type::dword}}));
    const Lines all = lines();
    ASSERT_EQ(all.size(), 20u);
    EXPECT_EQ(all.front(), "恢复注册表: Arrow = ");
    EXPECT_EQ(all[17], "恢复注册表: (默认) = Windows Default");
    EXPECT_EQ(all[18], "恢复注册表: Scheme Source = 2");
}

// What could not be put back is kept for another try; the rest goes on.
TEST_F(NamedScheme, ARefusedValueKeepsTheKeptSchemeForAnotherTry) {
    ASSERT_TRUE(keep_original_cursor_scheme());
    fake.set_string_errors["Hand"] = Error{5, "Access is denied.", true};
    fake.reload_error = Error{1439, "Invalid system-wide (SPI_*) parameter."};
    EXPECT_FALSE(restore_original_cursor_scheme());
    EXPECT_TRUE(fake.original_scheme);
    const Lines all = lines();
    EXPECT_NE(std::find(all.begin(), all.end(), "恢复 Hand 失败: [错误码 5] Access is denied."), all.end());
    EXPECT_EQ(all.back(), "注册表恢复成功，但系统通知失败");
    EXPECT_EQ(fake.calls.back(), "reload_system_cursors");
}
