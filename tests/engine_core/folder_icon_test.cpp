// The folder-icon work: against the recording fake for the order of calls,
// the lines and every failure, and against the platform this program runs on
// (the POSIX stand-in natively, the real Win32 calls under Wine).

#include "engine/diagnostics.h"
#include "engine/folder_icon.h"
#include "platform/platform.h"
#include "tests/support/fake_platform.h"
#include "tests/support/temp_folder.h"
#include "tests/engine_core/this_system.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace quorvel;
using quorvel::testing::FakePlatform;
using quorvel::testing::attributes_added_to_files;
using quorvel::testing::folder_read_only_is_kept;
using quorvel::testing::TempFolder;

namespace {

using Lines = std::vector<std::string>;

constexpr std::uint32_t DIRECTORY = platform::ATTRIBUTE_DIRECTORY;
const platform::Error access_denied{5, "Access is denied.", true};

Lines lines_of(const std::string& text) {
    Lines lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

std::vector<std::uint8_t> read_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// UTF-16 LE of ASCII text, for spelling out expected bytes.
std::vector<std::uint8_t> utf16le(std::string_view ascii) {
    std::vector<std::uint8_t> bytes;
    for (char c : ascii) bytes.insert(bytes.end(), {static_cast<std::uint8_t>(c), 0});
    return bytes;
}

struct Outcome {
    std::optional<platform::Error> error;
    Lines lines;
};

Outcome change(const fs::path& folder, std::string_view icon) {
    DiagnosticCapture capture;
    auto error = set_folder_icon(folder, icon);
    return {std::move(error), lines_of(capture.text())};
}

// A folder on disk with the fake answering for the system; attributes of what
// the test leaves read-only are cleared again so the folder can be removed.
struct FakedFolder {
    TempFolder root;
    fs::path folder = root / "target";
    fs::path desktop_ini = folder / "desktop.ini";
    FakePlatform os;
    platform::ScopedOverride use{os};

    FakedFolder() {
        fs::create_directory(folder);
        os.attributes[folder] = DIRECTORY;
    }
    ~FakedFolder() { platform::native().set_file_attributes(desktop_ini, platform::ATTRIBUTE_NORMAL); }

    void old_desktop_ini(std::uint32_t attributes) {
        std::ofstream(desktop_ini) << "[.ShellClassInfo]\nIconResource=old.ico,0\n";
        os.attributes[desktop_ini] = attributes;
    }
};

const Lines closing_lines{"ie4uinit.exe 执行成功", "处理图标缓存失败: 环境变量 LOCALAPPDATA 未设置",
                          "文件夹图标更改成功"};

Lines with_closing(Lines lines) {
    lines.insert(lines.end(), closing_lines.begin(), closing_lines.end());
    return lines;
}

}  // namespace

TEST(DesktopIni, IsUtf16LittleEndianWithBomAndCrLfAfterEveryLine) {
    std::vector<std::uint8_t> expected{0xFF, 0xFE};
    for (const char* line : {"[.ShellClassInfo]\r\n", "IconResource=C:/Icons/a.ico,0\r\n", "Logo=C:/Icons/a.ico\r\n"}) {
        const auto bytes = utf16le(line);
        expected.insert(expected.end(), bytes.begin(), bytes.end());
    }
    EXPECT_EQ(desktop_ini_bytes("C:/Icons/a.ico"), expected);
}

TEST(DesktopIni, EncodesNonAsciiPathsAndReplacesMalformedBytes) {
    const auto bytes = desktop_ini_bytes("D:\\图标\\😀.ico");
    const auto head = utf16le("[.ShellClassInfo]\r\nIconResource=D:\\");
    ASSERT_GT(bytes.size(), 2 + head.size() + 8);
    const std::vector<std::uint8_t> path_part(bytes.begin() + 2 + head.size(), bytes.begin() + 2 + head.size() + 10);
    // 图 U+56FE, 标 U+6807, backslash, then 😀 U+1F600 as the pair D83D DE00.
    EXPECT_EQ(path_part, (std::vector<std::uint8_t>{0xFE, 0x56, 0x07, 0x68, '\\', 0, 0x3D, 0xD8, 0x00, 0xDE}));

    const auto malformed = desktop_ini_bytes("a\xC3(\xE6\x9B");
    const auto start = 2 + utf16le("[.ShellClassInfo]\r\nIconResource=").size();
    EXPECT_EQ(std::vector<std::uint8_t>(malformed.begin() + start, malformed.begin() + start + 10),
              (std::vector<std::uint8_t>{'a', 0, 0xFD, 0xFF, '(', 0, 0xFD, 0xFF, 0xFD, 0xFF}));
}

TEST(FolderIcon, ReplacesAReadOnlyHiddenDesktopIniAndMarksBoth) {
    FakedFolder f;
    f.old_desktop_ini(7);
    const auto outcome = change(f.folder, "C:\\Icons\\a.ico");
    ASSERT_FALSE(outcome.error);
    EXPECT_EQ(outcome.lines, with_closing({"移除 desktop.ini 只读属性", "删除旧的 desktop.ini 文件",
                                           "desktop.ini 文件创建成功", "设置 desktop.ini 属性: 7",
                                           "设置文件夹属性: 21"}));
    EXPECT_EQ(f.os.calls, (Lines{"set_file_attributes " + f.desktop_ini.string() + " 6",
                                 "set_file_attributes " + f.desktop_ini.string() + " 7",
                                 "set_file_attributes " + f.folder.string() + " 21",
                                 "run_command ie4uinit.exe -show 5000ms"}));
    EXPECT_EQ(read_bytes(f.desktop_ini), desktop_ini_bytes("C:\\Icons\\a.ico"));
}

// The shell reads desktop.ini with backslashes only; file dialogs answer with
// forward slashes.
TEST(FolderIcon, TheIconIsNamedWithTheSystemsSeparators) {
    const bool windows = fs::path::preferred_separator == '\\';
    const struct {
        const char* given;
        const char* on_windows;
    } cases[] = {
        {"C:/Icons/图标.ico", "C:\\Icons\\图标.ico"},
        {"C:\\Icons/sub\\a.ico", "C:\\Icons\\sub\\a.ico"},
        {"//server/share/a.ico", "\\\\server\\share\\a.ico"},
        {"a.ico", "a.ico"},
    };
    for (const auto& c : cases) {
        FakedFolder f;
        ASSERT_FALSE(change(f.folder, c.given).error) << c.given;
        EXPECT_EQ(read_bytes(f.desktop_ini), desktop_ini_bytes(windows ? c.on_windows : c.given)) << c.given;
    }
}

TEST(FolderIcon, FolderAttributesGainSystemAndReadOnly) {
    const std::pair<std::uint32_t, std::uint32_t> cases[] = {{16, 21}, {17, 21}, {18, 23}, {16 | 32, 53}};
    for (const auto& [before, after] : cases) {
        FakedFolder f;
        f.os.attributes[f.folder] = before;
        const auto outcome = change(f.folder, "x.ico");
        ASSERT_FALSE(outcome.error) << before;
        EXPECT_EQ(f.os.attributes[f.folder], after) << before;
        // Without an old desktop.ini there is nothing to remove.
        EXPECT_EQ(outcome.lines.at(0), "desktop.ini 文件创建成功");
        EXPECT_EQ(outcome.lines.at(2), "设置文件夹属性: " + std::to_string(after));
    }
}

TEST(FolderIcon, AnOldDesktopIniThatWillNotGoIsReportedAndTheNewOneRefused) {
    FakedFolder f;
    f.old_desktop_ini(7);
    platform::native().set_file_attributes(f.desktop_ini, 7);
    const auto old_bytes = read_bytes(f.desktop_ini);
    f.os.set_attribute_errors[f.desktop_ini] = access_denied;

    const auto outcome = change(f.folder, "C:/Icons/a.ico");
    ASSERT_TRUE(outcome.error);
    EXPECT_TRUE(outcome.error->access_denied);
    EXPECT_EQ(outcome.error->message.rfind("创建 desktop.ini 失败: ", 0), 0u) << outcome.error->message;
    EXPECT_EQ(outcome.lines, Lines{"删除旧文件失败: Access is denied."});
    EXPECT_EQ(read_bytes(f.desktop_ini), old_bytes);
    EXPECT_EQ(f.os.calls.size(), 1u);  // the refused attribute change only
}

TEST(FolderIcon, AnUnreadableOldDesktopIniIsSkippedAndRewritten) {
    FakedFolder f;
    std::ofstream(f.desktop_ini) << "old";  // on disk, but the fake cannot read its attributes
    const auto outcome = change(f.folder, "x.ico");
    ASSERT_FALSE(outcome.error);
    EXPECT_EQ(outcome.lines.at(0), "删除旧文件失败: The system cannot find the file specified.");
    EXPECT_EQ(outcome.lines.at(1), "desktop.ini 文件创建成功");
    EXPECT_EQ(read_bytes(f.desktop_ini), desktop_ini_bytes("x.ico"));
}

TEST(FolderIcon, AWritableOldDesktopIniIsDeletedWithoutTouchingItsAttributes) {
    FakedFolder f;
    f.old_desktop_ini(platform::ATTRIBUTE_HIDDEN | platform::ATTRIBUTE_SYSTEM);
    const auto outcome = change(f.folder, "x.ico");
    ASSERT_FALSE(outcome.error);
    EXPECT_EQ(outcome.lines.at(0), "删除旧的 desktop.ini 文件");
    EXPECT_EQ(f.os.calls.front(), "set_file_attributes " + f.desktop_ini.string() + " 7");
}

TEST(FolderIcon, AFolderThatIsALinkIsRefusedBeforeAnythingChanges) {
    const struct {
        const char* name;
        const char* given;  // the path handed over, below the test's root
        const char* link;   // the name marked as a link, below the test's root (empty: the root)
        bool refused;
    } cases[] = {
        {"the folder", "target", "target", true},
        {"the folder named with a trailing separator", "target/", "target", true},
        {"the folder named with two trailing separators", "target//", "target", true},
        {"a folder above it", "target", "", false},
    };
    for (const auto& c : cases) {
        FakedFolder f;
        f.os.links[*c.link ? f.root / c.link : f.root.path()] = {true, 1};
        f.old_desktop_ini(7);
        const auto outcome = change(f.root / c.given, "x.ico");
        if (!c.refused) {
            EXPECT_FALSE(outcome.error) << c.name;
            continue;
        }
        ASSERT_TRUE(outcome.error) << c.name;
        EXPECT_FALSE(outcome.error->access_denied) << c.name;
        EXPECT_EQ(outcome.error->message, "文件夹是链接: 请直接选择它指向的文件夹") << c.name;
        EXPECT_TRUE(outcome.lines.empty()) << c.name;
        EXPECT_TRUE(f.os.calls.empty()) << c.name;
        EXPECT_EQ(f.os.attributes[f.desktop_ini], 7u) << c.name;
        EXPECT_NE(read_bytes(f.desktop_ini), desktop_ini_bytes("x.ico")) << c.name;
    }
}

// The read-only bit belongs to the file, which every other name shares.
TEST(FolderIcon, AReadOnlyDesktopIniWithOtherNamesLosesOnlyThisName) {
    FakedFolder f;
    f.old_desktop_ini(7);
    f.os.links[f.desktop_ini] = {false, 2};
    const auto outcome = change(f.folder, "x.ico");
    ASSERT_FALSE(outcome.error);
    EXPECT_EQ(outcome.lines.at(0), "删除旧的 desktop.ini 文件");
    EXPECT_EQ(f.os.calls.front(), "set_file_attributes " + f.desktop_ini.string() + " 7");
    EXPECT_EQ(read_bytes(f.desktop_ini), desktop_ini_bytes("x.ico"));
}

TEST(FolderIcon, AnOldDesktopIniThatCannotBeRemovedGetsItsReadOnlyBitBack) {
    FakedFolder f;
    // A folder with something in it cannot be removed, not even by root.
    fs::create_directories(f.desktop_ini / "inside");
    f.os.attributes[f.desktop_ini] = DIRECTORY | 7;
    const auto outcome = change(f.folder, "x.ico");
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.lines.at(0), "移除 desktop.ini 只读属性");
    EXPECT_EQ(outcome.lines.at(1).rfind("删除旧文件失败: ", 0), 0u) << outcome.lines.at(1);
    EXPECT_EQ(outcome.lines.size(), 2u);
    EXPECT_EQ(f.os.attributes[f.desktop_ini], DIRECTORY | 7);
    EXPECT_EQ(f.os.calls.back(), "set_file_attributes " + f.desktop_ini.string() + " 23");
}

TEST(FolderIcon, AttributeFailuresStopTheChangeWithTheirStep) {
    const struct {
        const char* name;
        void (*arrange)(FakedFolder&);
        const char* message;
        std::size_t lines;
    } cases[] = {
        {"desktop.ini refused", [](FakedFolder& f) { f.os.set_attribute_errors[f.desktop_ini] = access_denied; },
         "设置 desktop.ini 属性失败: Access is denied.", 1},
        {"folder unreadable", [](FakedFolder& f) { f.os.attributes.erase(f.folder); },
         "读取文件夹属性失败: The system cannot find the file specified.", 2},
        {"folder refused", [](FakedFolder& f) { f.os.set_attribute_errors[f.folder] = {87, "The parameter is incorrect."}; },
         "设置文件夹属性失败: The parameter is incorrect.", 2},
    };
    for (const auto& c : cases) {
        FakedFolder f;
        c.arrange(f);
        const auto outcome = change(f.folder, "x.ico");
        ASSERT_TRUE(outcome.error) << c.name;
        EXPECT_EQ(outcome.error->message, c.message) << c.name;
        EXPECT_EQ(outcome.lines.size(), c.lines) << c.name;
        EXPECT_TRUE(fs::exists(f.desktop_ini)) << c.name << ": no rollback";
        for (const auto& call : f.os.calls) EXPECT_EQ(call.find("run_command"), std::string::npos) << c.name;
    }
}

// Only a run that ended well counts as one: the line says what happened.
TEST(FolderIcon, TheRefreshIsReportedAsItEndedAndTheChangeGoesOn) {
    const std::pair<platform::Result<int>, std::string> cases[] = {
        {0, "ie4uinit.exe 执行成功"},
        {platform::Error{258, "The wait operation timed out."}, "ie4uinit.exe 执行失败: The wait operation timed out."},
        {9009, "ie4uinit.exe 执行失败: 命令解释器找不到该程序 (退出码 9009)"},
        {1, "ie4uinit.exe 执行失败: 退出码 1"},
    };
    for (const auto& [status, line] : cases) {
        FakedFolder f;
        f.os.command_result = status;
        const auto outcome = change(f.folder, "x.ico");
        ASSERT_FALSE(outcome.error) << line;
        EXPECT_EQ(outcome.lines.at(3), line);
        EXPECT_EQ(outcome.lines.back(), "文件夹图标更改成功") << line;
    }
}

TEST(FolderIcon, ADesktopWithoutTheShellsIconCacheRunsNothingAndTouchesNoCacheFile) {
    FakedFolder f;
    f.os.shell_icon_cache = false;
    const fs::path local = f.root / "Local";
    fs::create_directory(local);
    std::ofstream(local / "IconCache.db") << "cache";
    f.os.environment["LOCALAPPDATA"] = local.string();
    const auto outcome = change(f.folder, "x.ico");
    ASSERT_FALSE(outcome.error);
    EXPECT_EQ(Lines(outcome.lines.begin() + 3, outcome.lines.end()),
              (Lines{"此桌面没有 Windows 外壳的图标缓存，无需刷新 (未运行 ie4uinit.exe)", "文件夹图标更改成功"}));
    for (const auto& call : f.os.calls) EXPECT_EQ(call.find("run_command"), std::string::npos);
    EXPECT_TRUE(fs::exists(local / "IconCache.db"));
}

TEST(FolderIcon, TheIconCacheFileGoesOnlyFromTheFolderLocalAppDataNames) {
    FakedFolder f;
    const fs::path local = f.root / "Local";
    fs::create_directory(local);
    f.os.environment["LOCALAPPDATA"] = local.string();

    std::ofstream(local / "IconCache.db") << "cache";
    auto lines = change(f.folder, "x.ico").lines;
    EXPECT_EQ(lines.at(4), "删除图标缓存: " + (local / "IconCache.db").string());
    EXPECT_FALSE(fs::exists(local / "IconCache.db"));

    lines = change(f.folder, "x.ico").lines;
    EXPECT_EQ(lines.at(lines.size() - 2), "ie4uinit.exe 执行成功") << "no line when there is no cache file";

    fs::create_directories(local / "IconCache.db" / "inside");
    lines = change(f.folder, "x.ico").lines;
    EXPECT_EQ(lines.at(lines.size() - 2).rfind("删除图标缓存失败: ", 0), 0u) << lines.at(lines.size() - 2);
    EXPECT_EQ(lines.back(), "文件夹图标更改成功");
}

TEST(FolderIcon, AnUnsetEmptyOrRelativeLocalAppDataDeletesNothing) {
    FakedFolder f;
    // A cache file in the current folder, which a relative value would name.
    const fs::path previous_folder = fs::current_path();
    fs::current_path(f.root.path());
    std::ofstream("IconCache.db") << "a file in the current folder";
    const std::pair<std::optional<std::string>, std::string> cases[] = {
        {std::nullopt, "处理图标缓存失败: 环境变量 LOCALAPPDATA 未设置"},
        {"", "处理图标缓存失败: 环境变量 LOCALAPPDATA 未设置"},
        {".", "处理图标缓存失败: LOCALAPPDATA 不是绝对路径: ."},
    };
    for (const auto& [value, line] : cases) {
        f.os.environment.erase("LOCALAPPDATA");
        if (value) f.os.environment["LOCALAPPDATA"] = *value;
        const auto lines = change(f.folder, "x.ico").lines;
        EXPECT_EQ(lines.at(lines.size() - 2), line);
    }
    EXPECT_TRUE(fs::exists("IconCache.db"));
    fs::current_path(previous_folder);
}

// The same change against the system this test runs on.
TEST(FolderIconOnThisSystem, ReplacesTheDesktopIniAndReadsBackTheAttributes) {
    TempFolder root;
    auto& os = platform::native();
    const fs::path folder = root / fs::path(u8"图标文件夹");
    const fs::path desktop_ini = folder / "desktop.ini";
    fs::create_directory(folder);
    std::ofstream(desktop_ini) << "old";
    ASSERT_FALSE(os.set_file_attributes(desktop_ini, 7));
    const auto folder_before = os.file_attributes(folder);
    ASSERT_TRUE(folder_before);

    const std::string icon = "C:\\Icons\\图标.ico";
    const auto outcome = change(folder, icon);
    ASSERT_FALSE(outcome.error) << outcome.error->message;
    ASSERT_GE(outcome.lines.size(), 6u);
    EXPECT_EQ(Lines(outcome.lines.begin(), outcome.lines.begin() + 5),
              (Lines{"移除 desktop.ini 只读属性", "删除旧的 desktop.ini 文件", "desktop.ini 文件创建成功",
                     "设置 desktop.ini 属性: 7", "设置文件夹属性: " + std::to_string(*folder_before | 5)}));
    EXPECT_EQ(outcome.lines.back(), "文件夹图标更改成功");

    EXPECT_EQ(read_bytes(desktop_ini), desktop_ini_bytes(icon));
    EXPECT_EQ(*os.file_attributes(desktop_ini), 7u | attributes_added_to_files());
    const std::uint32_t kept = folder_read_only_is_kept() ? 5 : 4;
    EXPECT_EQ(*os.file_attributes(folder), *folder_before | kept);
    os.set_file_attributes(desktop_ini, platform::ATTRIBUTE_NORMAL);
}
