#include "engine/cursor_kinds.h"
#include "engine/diagnostics.h"
#include "engine/system_cursors.h"
#include "tests/engine_core/engine_fixture.h"

#include <algorithm>
#include <iterator>

using namespace quorvel;
using quorvel::platform::Error;
using quorvel::platform::utf8_of;
using Lines = std::vector<std::string>;

namespace {

class SystemCursors : public quorvel::testing::EngineTest {};

const Lines LOAD_FAILURE_1006{
    "加载光标文件失败，错误码: 1006", "可能的原因：", "1. 光标文件格式不正确或已损坏", "2. 文件路径包含特殊字符",
    "3. 系统资源不足"};

struct CheckCase {
    const char* name;      // what is created under the test folder
    bool folder;           // created as a folder instead of a file
    const char* expected;  // the line, or nullptr when the check passes
};

}  // namespace

TEST_F(SystemCursors, CursorFileCheckTakesTheExtensionOfTheLastComponentIgnoringCase) {
    const CheckCase cases[] = {
        {"Arrow.CUR", false, nullptr},
        {"spin.Ani", false, nullptr},
        {"folder.cur", true, nullptr},
        {"光标.cur", false, nullptr},
        {"noext", false, "不支持的文件格式: ，请使用 .cur 或 .ani 文件"},
        {".cur", false, "不支持的文件格式: ，请使用 .cur 或 .ani 文件"},
        {"..cur", false, "不支持的文件格式: ，请使用 .cur 或 .ani 文件"},
        {"cursor.cur.PNG", false, "不支持的文件格式: .png，请使用 .cur 或 .ani 文件"},
        {"dotted.cur.d", true, "不支持的文件格式: .d，请使用 .cur 或 .ani 文件"},
    };
    for (const auto& c : cases) {
        const auto path = folder / platform::path_from_utf8(c.name);
        if (c.folder) {
            std::filesystem::create_directory(path);
        } else {
            file(c.name);
        }
        const auto before = lines().size();
        EXPECT_EQ(check_cursor_file(path), c.expected == nullptr) << c.name;
        const Lines all = lines();
        const Lines written(all.begin() + static_cast<long>(before), all.end());
        EXPECT_EQ(written, c.expected ? Lines{c.expected} : Lines{}) << c.name;
    }
    EXPECT_TRUE(fake.calls.empty());
}

TEST_F(SystemCursors, NothingAtThePathIsReportedWithThePathAsGiven) {
    const auto missing = platform::path_from_utf8("missing/光标.cur");
    EXPECT_FALSE(set_specific_cursor(missing, OCR_HAND));
    EXPECT_FALSE(set_system_cursor(missing));
    EXPECT_EQ(lines(), (Lines{"光标文件不存在: missing/光标.cur", "光标文件不存在: missing/光标.cur"}));
    EXPECT_TRUE(fake.calls.empty());
}

// One load, however large the file: every kind but the last gets a copy of
// its own, the last the loaded handle itself.
TEST_F(SystemCursors, AllKindsShareOneLoadThroughCopiesInTheirFixedOrder) {
    const auto cursor = file("arrow.cur");
    ASSERT_TRUE(set_system_cursor(cursor));
    Lines expected{"load_cursor_file " + utf8_of(cursor)};
    for (std::size_t i = 0; i + 1 < CURSOR_TYPES.size(); ++i) {
        expected.push_back("copy_cursor 1");
        expected.push_back("replace_system_cursor " + std::to_string(i + 2) + " " + std::to_string(CURSOR_TYPES[i]));
    }
    expected.push_back("replace_system_cursor 1 " + std::to_string(CURSOR_TYPES.back()));
    EXPECT_EQ(fake.calls, expected);
    EXPECT_TRUE(lines().empty());
}

// A system without some kinds (Windows before 10 knows no Pin or Person)
// refuses those; each refusal is named, and every other kind still changes.
TEST_F(SystemCursors, ARefusedKindIsReportedAndTheOthersStillChange) {
    const auto cursor = file("arrow.cur");
    fake.replace_cursor_errors[OCR_CROSS] = Error{5, "Access is denied.", true};
    fake.replace_cursor_errors[OCR_PIN] = Error{87, "The parameter is incorrect."};
    EXPECT_FALSE(set_system_cursor(cursor));
    Lines replaced;
    for (const auto& call : fake.calls) {
        if (call.starts_with("replace_system_cursor ")) replaced.push_back(call.substr(call.rfind(' ') + 1));
    }
    Lines every_kind;
    for (const auto id : CURSOR_TYPES) every_kind.push_back(std::to_string(id));
    EXPECT_EQ(replaced, every_kind);
    // Each refused copy is freed at once; the last kind took the loaded cursor.
    EXPECT_EQ(std::count(fake.calls.begin(), fake.calls.end(), "destroy_cursor 4"), 1);
    EXPECT_EQ(std::count(fake.calls.begin(), fake.calls.end(), "destroy_cursor 17"), 1);
    EXPECT_EQ(fake.calls.back(), "replace_system_cursor 1 32672");
    EXPECT_EQ(lines(), (Lines{"替换光标类型 32515 失败，错误码: 5", "十字光标 (Crosshair) 未被替换: [错误码 5] Access is denied.",
                              "替换光标类型 32671 失败，错误码: 87",
                              "位置选择 (Pin) 未被替换: [错误码 87] The parameter is incorrect."}));
}

// Every handle the system did not take is freed once, whichever kind is
// refused, and when a copy cannot be made.
TEST_F(SystemCursors, EveryHandleTheSystemDidNotTakeIsFreedOnce) {
    using quorvel::testing::FakePlatform;
    const auto cursor = file("arrow.cur");
    const std::string first = std::to_string(CURSOR_TYPES.front());
    const std::string next_to_last = std::to_string(CURSOR_TYPES[CURSOR_TYPES.size() - 2]);
    const std::string last = std::to_string(CURSOR_TYPES.back());
    const struct {
        const char* name;
        void (*arrange)(FakePlatform&);
        Lines tail;
        Lines freed;
        std::string text;
    } cases[] = {
        {"first kind refused",
         [](FakePlatform& os) { os.replace_cursor_errors[CURSOR_TYPES.front()] = Error{5, "Access is denied.", true}; },
         {"replace_system_cursor 17 " + next_to_last, "replace_system_cursor 1 " + last},
         {"destroy_cursor 2"},
         "替换光标类型 " + first + " 失败，错误码: 5\n常态光标 (Arrow) 未被替换: [错误码 5] Access is denied.\n"},
        {"last kind refused",
         [](FakePlatform& os) { os.replace_cursor_errors[CURSOR_TYPES.back()] = Error{5, "Access is denied.", true}; },
         {"copy_cursor 1", "replace_system_cursor 17 " + next_to_last, "replace_system_cursor 1 " + last,
          "destroy_cursor 1"},
         {"destroy_cursor 1"},
         "替换光标类型 " + last + " 失败，错误码: 5\n个人选择 (Person) 未被替换: [错误码 5] Access is denied.\n"},
        {"copy refused", [](FakePlatform& os) { os.copy_error = Error{8, "Not enough memory resources."}; },
         {"load_cursor_file " + utf8_of(cursor), "copy_cursor 1", "destroy_cursor 1"},
         {"destroy_cursor 1"},
         "复制光标失败，错误码: 8\n"},
    };
    for (const auto& c : cases) {
        FakePlatform os;
        quorvel::platform::ScopedOverride use(os);
        c.arrange(os);
        quorvel::DiagnosticCapture capture;
        EXPECT_FALSE(set_system_cursor(cursor)) << c.name;
        ASSERT_GE(os.calls.size(), c.tail.size()) << c.name;
        EXPECT_EQ(Lines(os.calls.end() - static_cast<long>(c.tail.size()), os.calls.end()), c.tail) << c.name;
        Lines freed;
        std::copy_if(os.calls.begin(), os.calls.end(), std::back_inserter(freed),
                     [](const std::string& call) { return call.starts_with("destroy_cursor"); });
        EXPECT_EQ(freed, c.freed) << c.name;
        EXPECT_EQ(capture.text(), c.text) << c.name;
    }
}

TEST_F(SystemCursors, ARefusalWithErrorCodeZeroCountsAsSuccess) {
    const auto cursor = file("arrow.cur");
    fake.replace_cursor_errors[OCR_HAND] = Error{0, "The operation completed successfully."};
    EXPECT_TRUE(set_system_cursor(cursor));
    EXPECT_TRUE(set_specific_cursor(cursor, OCR_HAND));
    // One load, sixteen copies and seventeen replacements, then one kind.
    EXPECT_EQ(fake.calls.size(), 36u);
    for (const auto& call : fake.calls) EXPECT_EQ(call.rfind("destroy_cursor", 0), std::string::npos);
    EXPECT_TRUE(lines().empty());
}

TEST_F(SystemCursors, ALoadFailureGivesTheFiveLineReportWithTheSystemCode) {
    const auto cursor = file("corrupt.cur");
    fake.load_errors[cursor] = Error{1006, "The file is invalid."};
    EXPECT_FALSE(set_specific_cursor(cursor, OCR_NORMAL));
    EXPECT_EQ(lines(), LOAD_FAILURE_1006);
    EXPECT_FALSE(set_system_cursor(cursor));
    EXPECT_EQ(fake.calls, Lines(2, "load_cursor_file " + utf8_of(cursor)));
}

TEST_F(SystemCursors, AFolderNamedLikeACursorPassesTheCheckAndFailsToLoad) {
    const auto cursor = folder / "folder.cur";
    std::filesystem::create_directory(cursor);
    fake.load_errors[cursor] = Error{1006, "The file is invalid."};
    EXPECT_FALSE(set_system_cursor(cursor));
    EXPECT_EQ(lines(), LOAD_FAILURE_1006);
}

TEST_F(SystemCursors, OneKindIsReplacedWithTheIdPassedUnchecked) {
    const auto cursor = file("hand.ani");
    fake.replace_cursor_errors[4242] = Error{87, "The parameter is incorrect."};
    EXPECT_TRUE(set_specific_cursor(cursor, OCR_HAND));
    EXPECT_FALSE(set_specific_cursor(cursor, 4242));
    EXPECT_EQ(fake.calls, (Lines{"load_cursor_file " + utf8_of(cursor), "replace_system_cursor 1 32649",
                                 "load_cursor_file " + utf8_of(cursor), "replace_system_cursor 2 4242",
                                 "destroy_cursor 2"}));
    EXPECT_EQ(lines(), Lines{"替换光标类型 4242 失败，错误码: 87"});
}

TEST_F(SystemCursors, RestoreReturnsTheReloadResultAndWritesNothing) {
    EXPECT_TRUE(restore_system_cursor());
    fake.reload_error = Error{1439, "Invalid system-wide (SPI_*) parameter."};
    EXPECT_FALSE(restore_system_cursor());
    EXPECT_EQ(fake.calls, Lines(2, "reload_system_cursors"));
    EXPECT_TRUE(lines().empty());
}
