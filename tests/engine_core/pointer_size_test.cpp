#include "engine/named_scheme.h"
#include "engine/pointer_size.h"
#include "tests/engine_core/engine_fixture.h"

#include <algorithm>

using namespace quorvel;
using quorvel::platform::Error;
using Type = quorvel::platform::RegistryValue::Type;
using Lines = std::vector<std::string>;
using Values = std::map<std::string, std::string>;

namespace {

class PointerSize : public quorvel::testing::EngineTest {
protected:
    PointerSize() {
        fake.scheme = {{"", "Windows Aero"}, {"Scheme Source", "2"}, {"Arrow", "%SystemRoot%\\cursors\\aero_arrow.cur"}};
        fake.scheme_types = {{"Scheme Source", Type::dword}, {"Arrow", Type::expand_string}};
    }

    void set_users_size(const std::string& size) {
        fake.scheme["CursorBaseSize"] = size;
        fake.scheme_types["CursorBaseSize"] = Type::dword;
    }

    long position(const std::string& call) const {
        return std::find(fake.calls.begin(), fake.calls.end(), call) - fake.calls.begin();
    }
};

}  // namespace

TEST_F(PointerSize, TheCurrentSizeIsTheSchemesDwordAndNothingElse) {
    EXPECT_EQ(current_pointer_size(), std::nullopt);
    set_users_size("48");
    EXPECT_EQ(current_pointer_size(), 48u);
    // A value of another type is no size the system reads.
    fake.scheme_types.erase("CursorBaseSize");
    EXPECT_EQ(current_pointer_size(), std::nullopt);
    fake.open_scheme_error = Error{2, "The system cannot find the file specified."};
    EXPECT_EQ(current_pointer_size(), std::nullopt);
    EXPECT_TRUE(lines().empty());
}

TEST_F(PointerSize, ASizeIsWrittenAsADwordAfterTheUsersSchemeIsKeptThenReloaded) {
    ASSERT_TRUE(set_pointer_size(64));
    EXPECT_EQ(fake.scheme.at("CursorBaseSize"), "64");
    EXPECT_EQ(fake.scheme_types.at("CursorBaseSize"), Type::dword);
    EXPECT_LT(position("set_dword Original\\Kept whole = 1"), position("set_dword CursorBaseSize = 64"));
    EXPECT_EQ(fake.calls.back(), "reload_system_cursors");
    EXPECT_EQ(lines(), (Lines{"已保存原来的光标方案", "设置注册表: CursorBaseSize = 64", "指针大小已设置为 64"}));

    // Stored only: whatever reloads next applies it.
    fake.calls.clear();
    ASSERT_TRUE(store_pointer_size(128));
    EXPECT_EQ(fake.scheme.at("CursorBaseSize"), "128");
    EXPECT_EQ(std::count(fake.calls.begin(), fake.calls.end(), "reload_system_cursors"), 0);
}

TEST_F(PointerSize, TheSystemsDefaultTakesTheValueAway) {
    set_users_size("96");
    ASSERT_TRUE(set_pointer_size(std::nullopt));
    EXPECT_FALSE(fake.scheme.contains("CursorBaseSize"));
    EXPECT_FALSE(fake.scheme_types.contains("CursorBaseSize"));
    EXPECT_EQ(fake.calls.back(), "reload_system_cursors");
    EXPECT_EQ(lines().back(), "指针大小已恢复为系统默认");
}

TEST_F(PointerSize, AFailureWritesNothingAndReloadsNothing) {
    const struct {
        const char* name;
        std::optional<std::uint32_t> size;
        void (*arrange)(quorvel::testing::FakePlatform&);
        std::string line;
    } cases[] = {
        {"no size", 0, [](auto&) {}, "设置指针大小失败: 无效的指针大小 0"},
        {"too large", 257, [](auto&) {}, "设置指针大小失败: 无效的指针大小 257"},
        {"the user's scheme cannot be kept", 48, [](auto& os) { os.refused_value = "Original\\Kept whole"; },
         "权限不足，需要管理员权限来修改注册表"},
        {"the value refused", 48,
         [](auto& os) { os.set_string_errors["CursorBaseSize"] = Error{1018, "Marked for deletion."}; },
         "设置指针大小失败: [错误码 1018] Marked for deletion."},
    };
    for (const auto& c : cases) {
        quorvel::testing::FakePlatform os;
        os.scheme = fake.scheme;
        c.arrange(os);
        quorvel::platform::ScopedOverride use(os);
        quorvel::testing::CapturedStreams streams;
        EXPECT_FALSE(set_pointer_size(c.size)) << c.name;
        EXPECT_FALSE(os.scheme.contains("CursorBaseSize")) << c.name;
        EXPECT_EQ(std::count(os.calls.begin(), os.calls.end(), "reload_system_cursors"), 0) << c.name;
        EXPECT_EQ(streams.lines().back(), c.line) << c.name;
    }
}

// The way back puts the size back as the user had it: a value, or none.
TEST_F(PointerSize, TheWayBackPutsTheUsersSizeBackOrTakesOursAway) {
    for (const char* before : {"48", ""}) {
        quorvel::testing::FakePlatform os;
        os.scheme = fake.scheme;
        os.scheme_types = fake.scheme_types;
        if (*before) {
            os.scheme["CursorBaseSize"] = before;
            os.scheme_types["CursorBaseSize"] = Type::dword;
        }
        const auto scheme_before = os.scheme;
        const auto types_before = os.scheme_types;
        quorvel::platform::ScopedOverride use(os);
        quorvel::testing::CapturedStreams streams;
        ASSERT_TRUE(set_pointer_size(96)) << before;
        ASSERT_TRUE(set_pointer_size(128)) << before;
        ASSERT_TRUE(restore_original_cursor_scheme()) << before;
        EXPECT_EQ(os.scheme, scheme_before) << before;
        EXPECT_EQ(os.scheme_types, types_before) << before;
        EXPECT_FALSE(os.original_scheme) << before;
    }
}

// A scheme kept by a version that never changed the size holds none: the
// size the user has then is still their own, and is the one to go back to.
TEST_F(PointerSize, ASchemeKeptWithoutTheSizeTakesTheUsersSizeBeforeTheFirstChange) {
    set_users_size("48");
    fake.original_scheme = Values{{"Arrow", "C:\\mine\\arrow.cur"}, {"Kept whole", "1"}};
    fake.original_scheme_types = {{"Kept whole", Type::dword}};

    // Going back without a change of size leaves the size alone.
    const auto kept = fake.original_scheme;
    ASSERT_TRUE(restore_original_cursor_scheme());
    EXPECT_EQ(fake.scheme.at("CursorBaseSize"), "48");
    EXPECT_EQ(fake.scheme.at("Arrow"), "C:\\mine\\arrow.cur");

    fake.original_scheme = kept;
    fake.original_scheme_types = {{"Kept whole", Type::dword}};
    ASSERT_TRUE(set_pointer_size(256));
    EXPECT_EQ(fake.original_scheme->at("CursorBaseSize"), "48");
    EXPECT_EQ(fake.original_scheme->at("Pointer size kept"), "1");
    ASSERT_TRUE(restore_original_cursor_scheme());
    EXPECT_EQ(fake.scheme.at("CursorBaseSize"), "48");
    EXPECT_EQ(fake.scheme_types.at("CursorBaseSize"), Type::dword);
}

// Handed a sink, the operations write their lines there and none to
// standard output, and a failure says of what kind it is.
TEST_F(PointerSize, TheLinesGoToTheSinkAndAFailureHasItsKind) {
    RecordingSink lines;
    ASSERT_TRUE(set_pointer_size(48u, lines));
    EXPECT_EQ(lines.text(), "已保存原来的光标方案\n设置注册表: CursorBaseSize = 48\n指针大小已设置为 48\n");
    EXPECT_EQ(output(), "");

    const struct {
        const char* name;
        std::optional<std::uint32_t> size;
        std::optional<Error> open_error;
        std::optional<Error> reload_error;
        FailureKind kind;
        const char* last_line;
    } cases[] = {
        {"no size at all", 0u, {}, {}, FailureKind::unsupported, "设置指针大小失败: 无效的指针大小 0"},
        {"the scheme refused for lack of rights", 32u, Error{5, "Access is denied.", true}, {},
         FailureKind::access_denied, "权限不足，需要管理员权限来修改注册表"},
        {"the reload refused", 32u, {}, Error{1439, "Invalid system-wide (SPI_*) parameter."},
         FailureKind::refused_by_system, "注册表设置成功，但系统通知失败"},
    };
    for (const auto& c : cases) {
        fake.open_scheme_error = c.open_error;
        fake.reload_error = c.reload_error;
        RecordingSink refused;
        const Outcome<void> set = set_pointer_size(c.size, refused);
        ASSERT_FALSE(set.ok()) << c.name;
        EXPECT_EQ(set.failure().kind, c.kind) << c.name << ": " << set.failure().text;
        EXPECT_TRUE(refused.text().ends_with(std::string(c.last_line) + "\n")) << c.name << ": " << refused.text();
    }
    EXPECT_EQ(output(), "");
}
