#include "engine/cursor_kinds.h"
#include "engine/cursor_scheme.h"
#include "engine/diagnostics.h"
#include "formats/cur_writer.h"
#include "platform/files.h"
#include "tests/engine_core/engine_fixture.h"

#include <algorithm>

using namespace quorvel;
using quorvel::platform::Error;
using quorvel::platform::utf8_of;
using Lines = std::vector<std::string>;

namespace {

const Error ACCESS_DENIED{5, "Access is denied.", true};
const Error NOT_FOUND{2, "The system cannot find the file specified."};

class CursorScheme : public quorvel::testing::EngineTest {
protected:
    // The registry value names in CURSOR_TYPES order.
    static Lines names() {
        Lines result;
        for (const auto id : CURSOR_TYPES) result.emplace_back(cursor_registry_map().at(id));
        return result;
    }
};

}  // namespace

TEST_F(CursorScheme, AllKindsAreWrittenInOrderThenTheKeyIsClosedAndTheCursorsReloaded) {
    const std::string stored = utf8_of(cursor("arrow.cur"));
    ASSERT_TRUE(set_permanent_cursor("arrow.cur"));
    Lines calls{"open_cursor_scheme"}, expected;
    for (const auto& name : names()) {
        calls.push_back("set_string " + name + " = " + stored);
        expected.push_back("设置注册表: " + name + " = " + stored);
    }
    calls.insert(calls.end(), {"close_cursor_scheme", "reload_system_cursors"});
    expected.push_back("永久光标设置成功，重启后生效");
    EXPECT_EQ(fake.calls, calls);
    EXPECT_EQ(lines(), expected);
    EXPECT_EQ(expected.front(), "设置注册表: Arrow = " + stored);
    EXPECT_EQ(expected[13], "设置注册表: No = " + stored);
}

TEST_F(CursorScheme, ARelativePathIsStoredAbsoluteAndNormalised) {
    std::filesystem::create_directory(folder / "sub");
    const auto target = cursor("光标.ani");
    ASSERT_TRUE(set_permanent_cursor(platform::path_from_utf8("sub/./../光标.ani"), OCR_HAND));
    EXPECT_EQ(fake.scheme, (std::map<std::string, std::string>{{"Hand", utf8_of(target)}}));
    EXPECT_EQ(lines(), (Lines{"设置注册表: Hand = " + utf8_of(target), "永久光标设置成功，重启后生效"}));
}

// Qt's file dialogs answer with forward slashes; the system reads the scheme
// with its own separators.
TEST_F(CursorScheme, AForwardSlashedPathIsStoredWithTheSystemsSeparators) {
    const auto target = cursor("光标.cur");
    std::string forward = utf8_of(target);
    std::replace(forward.begin(), forward.end(), '\\', '/');
    ASSERT_TRUE(set_permanent_cursor(platform::path_from_utf8(forward), OCR_HAND));
    EXPECT_EQ(fake.scheme.at("Hand"), utf8_of(target));
    EXPECT_EQ(lines().front(), "设置注册表: Hand = " + utf8_of(target));
}

// The scheme stores a name only, and the system shows no cursor for a file
// it cannot load: each file must read whole first, or nothing is written.
TEST_F(CursorScheme, AFileThatDoesNotReadWholeAsACursorIsRefusedBeforeTheKeyIsOpened) {
    const std::vector<std::uint8_t> whole = encode_cur(RgbaImage(32, 32, {9, 9, 9, 255}), 0, 0).bytes;
    // The header and a directory entry announcing an image of 4 GB.
    std::vector<std::uint8_t> boastful(whole.begin(), whole.begin() + 22);
    for (const std::size_t at : {14u, 15u, 16u, 17u}) boastful[at] = 0xff;  // dwBytesInRes
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* reason;
    } cases[] = {
        {"cut.cur", {whole.begin(), whole.begin() + 3000}, "image 1 lies outside the file"},
        {"header.cur", {whole.begin(), whole.begin() + 5}, "the file ends inside the file header"},
        {"empty.cur", {}, "the file ends inside the file header"},
        {"text.ani", {'h', 'e', 'l', 'l', 'o', 0, 0, 0}, "this is not an icon or cursor file"},
        {"boastful.cur", boastful, "image 1 lies outside the file"},
    };
    for (const auto& c : cases) {
        ASSERT_FALSE(platform::write_file_atomically(folder / c.name, c.bytes));
        EXPECT_FALSE(set_permanent_cursor(c.name, OCR_NORMAL)) << c.name;
        EXPECT_EQ(lines().back(), std::string("光标文件已损坏或无法读取: ") + c.name + " (" + c.reason + ")");
    }
    std::filesystem::create_directory(folder / "folder.cur");
    EXPECT_FALSE(set_permanent_cursor("folder.cur"));
    EXPECT_EQ(lines().back(), "光标文件已损坏或无法读取: folder.cur (it is a folder, not a file)");
    EXPECT_TRUE(fake.calls.empty());
}

TEST_F(CursorScheme, OnlyTheFilesNameAndExtensionAreCheckedBeforeItIsRead) {
    EXPECT_FALSE(set_permanent_cursor("absent.cur"));
    EXPECT_FALSE(set_permanent_cursor(cursor("arrow.png")));
    EXPECT_EQ(lines(), (Lines{"光标文件不存在: absent.cur", "不支持的文件格式: .png，请使用 .cur 或 .ani 文件"}));
    EXPECT_TRUE(fake.calls.empty());
}

TEST_F(CursorScheme, AnUnlistedIdIsRefusedAfterTheKeyIsOpened) {
    cursor("arrow.cur");
    EXPECT_FALSE(set_permanent_cursor("arrow.cur", 32641));
    EXPECT_EQ(fake.calls, (Lines{"open_cursor_scheme", "close_cursor_scheme"}));
    EXPECT_EQ(lines(), Lines{"不支持的光标类型: 32641"});

    // With the key refused, the refusal is what the user hears about.
    fake.open_scheme_error = ACCESS_DENIED;
    EXPECT_FALSE(set_permanent_cursor("arrow.cur", 32641));
    EXPECT_EQ(lines().back(), "权限不足，需要管理员权限来修改注册表");
    EXPECT_TRUE(fake.scheme.empty());
}

TEST_F(CursorScheme, AMissingKeyEndsTheOperationWithTheReasonAndDetailsOnTheErrorStream) {
    cursor("arrow.cur");
    fake.open_scheme_error = NOT_FOUND;
    EXPECT_FALSE(set_permanent_cursor("arrow.cur"));
    EXPECT_FALSE(restore_permanent_cursor());
    EXPECT_EQ(lines(), (Lines{"设置永久光标失败: [错误码 2] The system cannot find the file specified.",
                              "恢复永久光标失败: [错误码 2] The system cannot find the file specified."}));
    EXPECT_NE(errors().find("Control Panel\\Cursors"), std::string::npos);
    EXPECT_EQ(fake.calls, Lines(2, "open_cursor_scheme"));
}

TEST_F(CursorScheme, AFailedWriteOfOneKindStopsWithoutReloadingAndKeepsEarlierValues) {
    const std::string stored = utf8_of(cursor("arrow.cur"));
    fake.scheme["Arrow"] = stored;
    struct Case {
        Error error;
        const char* line;
    };
    const Case cases[] = {
        {ACCESS_DENIED, "权限不足，需要管理员权限来修改注册表"},
        {Error{1018, "Illegal operation attempted on a registry key that has been marked for deletion."},
         "设置永久光标失败: [错误码 1018] Illegal operation attempted on a registry key that has been marked for "
         "deletion."},
    };
    for (const auto& c : cases) {
        fake.calls.clear();
        fake.set_string_errors["Hand"] = c.error;
        EXPECT_FALSE(set_permanent_cursor("arrow.cur", OCR_HAND));
        EXPECT_EQ(fake.calls, (Lines{"open_cursor_scheme", "set_string Hand = " + stored, "close_cursor_scheme"}));
        EXPECT_EQ(lines().back(), c.line);
    }
    EXPECT_EQ(fake.scheme, (std::map<std::string, std::string>{{"Arrow", stored}}));
}

// Writing every kind goes on past a refused value, as the live replacement
// does: the others are written and reloaded, and the result says not all.
TEST_F(CursorScheme, ARefusedValueAmongAllKindsIsNamedAndTheOthersAreWrittenAndReloaded) {
    const std::string stored = utf8_of(cursor("arrow.cur"));
    struct Case {
        Error error;
        Lines failure;
    };
    const Case cases[] = {
        {Error{1018, "Illegal operation."}, {"设置 手形指针 (Hand) 失败: [错误码 1018] Illegal operation."}},
        {ACCESS_DENIED,
         {"设置 手形指针 (Hand) 失败: [错误码 5] Access is denied.", "权限不足，需要管理员权限来修改注册表"}},
    };
    for (const auto& c : cases) {
        quorvel::testing::CapturedStreams streams;
        fake.calls.clear();
        fake.scheme.clear();
        fake.set_string_errors = {{"Hand", c.error}, {"Person", c.error}};
        EXPECT_FALSE(set_permanent_cursor("arrow.cur"));
        EXPECT_EQ(fake.calls.size(), 20u);
        EXPECT_EQ(fake.calls.back(), "reload_system_cursors");
        EXPECT_EQ(fake.scheme.size(), 15u);
        EXPECT_FALSE(fake.scheme.contains("Hand"));
        const Lines all = streams.lines();
        ASSERT_EQ(all.size(), 17u + c.failure.size());
        EXPECT_EQ(all[1], c.failure.front());
        EXPECT_EQ(all[2], "设置注册表: Crosshair = " + stored);
        EXPECT_EQ(all[16].rfind("设置 个人选择 (Person) 失败: ", 0), 0u) << all[16];
        Lines tail(c.failure.begin() + 1, c.failure.end());
        tail.push_back("其余光标类型已设置，重启后生效");
        EXPECT_EQ(Lines(all.end() - static_cast<long>(tail.size()), all.end()), tail);
        EXPECT_NE(streams.errors().find("setting Hand"), std::string::npos);
    }
}

// With every value refused nothing was set: no reload, and no line saying
// the rest was.
TEST_F(CursorScheme, EveryValueRefusedAmongAllKindsReloadsNothingAndClaimsNothing) {
    const std::string stored = utf8_of(cursor("arrow.cur"));
    for (const auto& name : names()) fake.set_string_errors[name] = ACCESS_DENIED;
    EXPECT_FALSE(set_permanent_cursor("arrow.cur"));
    EXPECT_TRUE(fake.scheme.empty());
    EXPECT_EQ(std::count(fake.calls.begin(), fake.calls.end(), "reload_system_cursors"), 0);
    const Lines all = lines();
    ASSERT_EQ(all.size(), 18u);
    EXPECT_EQ(all.front(), "设置 常态光标 (Arrow) 失败: [错误码 5] Access is denied.");
    EXPECT_EQ(all.back(), "权限不足，需要管理员权限来修改注册表");
}

TEST_F(CursorScheme, AFailedReloadAfterTheWritesIsReportedAndTheValuesStay) {
    cursor("arrow.cur");
    fake.reload_error = Error{1439, "Invalid system-wide (SPI_*) parameter."};
    EXPECT_FALSE(set_permanent_cursor("arrow.cur"));
    EXPECT_EQ(fake.scheme.size(), 17u);
    // The system's reason comes before the line that sums the failure up.
    const std::string why = "重新加载系统光标失败: [错误码 1439] Invalid system-wide (SPI_*) parameter.";
    const auto last_two = [this] {
        const Lines all = lines();
        return Lines(all.end() - 2, all.end());
    };
    EXPECT_EQ(last_two(), (Lines{why, "注册表设置成功，但系统通知失败"}));
    EXPECT_FALSE(restore_permanent_cursor());
    EXPECT_EQ(last_two(), (Lines{why, "注册表恢复成功，但系统通知失败"}));
}

TEST_F(CursorScheme, RestoreEmptiesEveryKindsValueInOrder) {
    ASSERT_TRUE(restore_permanent_cursor());
    Lines calls{"open_cursor_scheme"}, expected;
    for (const auto& name : names()) {
        calls.push_back("set_string " + name + " = ");
        expected.push_back("恢复注册表: " + name + " = ");
    }
    calls.insert(calls.end(), {"close_cursor_scheme", "reload_system_cursors"});
    expected.push_back("永久光标恢复成功，重启后生效");
    EXPECT_EQ(fake.calls, calls);
    EXPECT_EQ(lines(), expected);
}

TEST_F(CursorScheme, RestoreGoesOnPastARefusedValueButNotPastARefusedKey) {
    fake.set_string_errors["Hand"] = ACCESS_DENIED;
    EXPECT_TRUE(restore_permanent_cursor());
    const Lines all = lines();
    EXPECT_EQ(all.size(), 18u);
    EXPECT_EQ(all[1], "恢复 Hand 失败: [错误码 5] Access is denied.");
    EXPECT_EQ(all[2], "恢复注册表: Crosshair = ");

    fake.calls.clear();
    fake.open_scheme_error = ACCESS_DENIED;
    EXPECT_FALSE(restore_permanent_cursor());
    EXPECT_EQ(lines().back(), "权限不足，需要管理员权限来修改注册表");
    EXPECT_EQ(fake.calls, Lines{"open_cursor_scheme"});
}

// Handed a sink, the permanent cursor writes its lines there and none to
// standard output, and a failure says of what kind it is: a run of kinds of
// which one was refused for lack of rights is refused so, whatever the rest.
TEST_F(CursorScheme, TheLinesGoToTheSinkAndAFailureHasItsKind) {
    cursor("arrow.cur");
    file("notes.txt");
    file("broken.cur");
    const struct {
        const char* name;
        const char* path;
        std::optional<std::uint32_t> kind;
        std::map<std::string, Error> refused_values;
        FailureKind failure;
    } cases[] = {
        {"a missing file", "missing.cur", std::nullopt, {}, FailureKind::not_found},
        {"another format", "notes.txt", std::nullopt, {}, FailureKind::unsupported},
        {"text under a cursor name", "broken.cur", std::nullopt, {}, FailureKind::unsupported},
        {"an unlisted kind", "arrow.cur", 1u, {}, FailureKind::unsupported},
        {"one kind refused for rights", "arrow.cur", std::nullopt, {{"Hand", ACCESS_DENIED}}, FailureKind::access_denied},
        {"one kind missing", "arrow.cur", std::nullopt, {{"Hand", NOT_FOUND}}, FailureKind::refused_by_system},
    };
    for (const auto& c : cases) {
        fake.set_string_errors = c.refused_values;
        RecordingSink lines;
        const Outcome<void> set = set_permanent_cursor(c.path, c.kind, lines);
        ASSERT_FALSE(set.ok()) << c.name;
        EXPECT_EQ(set.failure().kind, c.failure) << c.name << ": " << set.failure().text;
        EXPECT_FALSE(lines.text().empty()) << c.name;
    }
    fake.set_string_errors.clear();
    RecordingSink lines;
    ASSERT_TRUE(restore_permanent_cursor(lines));
    EXPECT_TRUE(lines.text().ends_with("永久光标恢复成功，重启后生效\n")) << lines.text();
    EXPECT_EQ(output(), "");
}

// A run of kinds goes into one opening of the key without a reload; a file
// that may not be stored, a kind the key does not know and a value the key
// refuses each fail for their own kind only, with the line that says why.
TEST_F(CursorScheme, ARunOfKindsIsStoredAtOnceEachRefusalForItsOwnKind) {
    const std::string arrow = utf8_of(cursor("arrow.cur"));
    const std::string busy = utf8_of(cursor("busy.ani"));
    file("picture.png");
    file("broken.cur");
    fake.set_string_errors["Hand"] = ACCESS_DENIED;
    struct Case {
        const char* file;
        std::uint32_t id;
        std::optional<FailureKind> failure;
        std::string line;
    };
    const Case cases[] = {
        {"arrow.cur", OCR_NORMAL, std::nullopt, {}},
        {"missing.cur", OCR_IBEAM, FailureKind::not_found, "光标文件不存在: missing.cur"},
        {"picture.png", OCR_CROSS, FailureKind::unsupported, "不支持的文件格式: .png，请使用 .cur 或 .ani 文件"},
        {"broken.cur", OCR_NO, FailureKind::unsupported, "光标文件已损坏或无法读取: broken.cur"},
        {"arrow.cur", 99, FailureKind::unsupported, "不支持的光标类型: 99"},
        {"arrow.cur", OCR_HAND, FailureKind::access_denied, "权限不足，需要管理员权限来修改注册表"},
        {"busy.ani", OCR_WAIT, std::nullopt, {}},
    };
    std::vector<KindCursor> run;
    for (const auto& c : cases) run.push_back({c.file, c.id});
    RecordingSink sink;
    const auto outcomes = store_permanent_cursors(run, sink);
    ASSERT_EQ(outcomes.size(), std::size(cases));
    for (std::size_t i = 0; i < outcomes.size(); ++i) {
        const Case& c = cases[i];
        ASSERT_EQ(outcomes[i].ok(), !c.failure) << c.file << " " << c.id;
        if (!c.failure) continue;
        EXPECT_EQ(outcomes[i].failure().kind, *c.failure) << c.file;
        EXPECT_EQ(outcomes[i].failure().text.rfind(c.line, 0), 0u) << outcomes[i].failure().text;
    }
    EXPECT_EQ(fake.calls, (Lines{"open_cursor_scheme", "set_string Arrow = " + arrow, "set_string Hand = " + arrow,
                                 "set_string Wait = " + busy, "close_cursor_scheme"}));
    EXPECT_EQ(fake.scheme, (std::map<std::string, std::string>{{"Arrow", arrow}, {"Wait", busy}}));
    EXPECT_EQ(sink.text(), "设置注册表: Arrow = " + arrow + "\n设置注册表: Wait = " + busy + "\n");
}
