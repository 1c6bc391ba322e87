// The folder-icon work: against the recording fake for the order of calls,
// the lines and every failure, and against the platform this program runs on
// (the POSIX stand-in natively, the real Win32 calls under Wine).

#include "engine/diagnostics.h"
#include "engine/desktop_ini.h"
#include "engine/folder_icon.h"
#include "platform/legacy_text.h"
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
        std::ofstream(desktop_ini, std::ios::binary) << OLD_DESKTOP_INI;
        os.attributes[desktop_ini] = attributes;
    }
    static constexpr const char* OLD_DESKTOP_INI = "[.ShellClassInfo]\nIconResource=old.ico,0\nInfoTip=tip\n";
};

// The old desktop.ini above naming `icon` instead, as it stays: ANSI, LF.
std::vector<std::uint8_t> edited_old(const std::string& icon) {
    const std::string text = "[.ShellClassInfo]\nIconResource=" + icon + ",0\nLogo=" + icon + "\nInfoTip=tip\n";
    return {text.begin(), text.end()};
}

const std::string kept_ansi_line =
    "desktop.ini 文件更新成功: 保留其余 2 行，编码 ANSI 代码页 " + std::to_string(platform::ansi_code_page());

const Lines closing_lines{"ie4uinit.exe 执行成功", "处理图标缓存失败: 环境变量 LOCALAPPDATA 未设置",
                          "文件夹图标更改成功"};

Lines with_closing(Lines lines) {
    lines.insert(lines.end(), closing_lines.begin(), closing_lines.end());
    return lines;
}

}  // namespace

TEST(FolderIcon, ReplacesTheIconOfAReadOnlyHiddenDesktopIniAndMarksBoth) {
    FakedFolder f;
    f.old_desktop_ini(7);
    const auto outcome = change(f.folder, "C:\\Icons\\a.ico");
    ASSERT_FALSE(outcome.error);
    EXPECT_EQ(outcome.lines, with_closing({"移除 desktop.ini 只读属性", kept_ansi_line, "设置 desktop.ini 属性: 7",
                                           "设置文件夹属性: 21"}));
    EXPECT_EQ(f.os.calls, (Lines{"set_file_attributes " + f.desktop_ini.string() + " 128",
                                 "set_file_attributes " + f.desktop_ini.string() + " 7",
                                 "set_file_attributes " + f.folder.string() + " 21",
                                 "run_command ie4uinit.exe -show 5000ms"}));
    EXPECT_EQ(read_bytes(f.desktop_ini), edited_old("C:\\Icons\\a.ico"));
}

// The bits that make the system refuse a replacement go for it and no longer:
// read-only everywhere, hidden and system on Windows; any other stays.
TEST(FolderIcon, TheBitsThatGuardTheOldDesktopIniAreClearedOnlyForTheReplacement) {
    const struct {
        std::uint32_t before;
        const char* cleared;  // the attributes set before the replacement, if any
        bool read_only_line;
    } cases[] = {
        {7, "128", true},  {6, "128", false}, {1, "128", true},
        {0x21, "32", true}, {0x20, nullptr, false}, {platform::ATTRIBUTE_NORMAL, nullptr, false},
    };
    for (const auto& c : cases) {
        FakedFolder f;
        f.old_desktop_ini(c.before);
        const auto outcome = change(f.folder, "x.ico");
        ASSERT_FALSE(outcome.error) << c.before;
        EXPECT_EQ(outcome.lines.at(0) == "移除 desktop.ini 只读属性", c.read_only_line) << c.before;
        const std::string set_7 = "set_file_attributes " + f.desktop_ini.string() + " 7";
        EXPECT_EQ(f.os.calls.front(), c.cleared ? "set_file_attributes " + f.desktop_ini.string() + " " + c.cleared : set_7)
            << c.before;
        if (c.cleared) {
            EXPECT_EQ(f.os.calls.at(1), set_7) << c.before;
        }
        EXPECT_EQ(read_bytes(f.desktop_ini), edited_old("x.ico")) << c.before;
    }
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

TEST(FolderIcon, AnOldDesktopIniWhoseBitsWillNotClearIsKeptAndTheChangeRefused) {
    FakedFolder f;
    f.old_desktop_ini(7);
    platform::native().set_file_attributes(f.desktop_ini, 7);
    const auto old_bytes = read_bytes(f.desktop_ini);
    f.os.set_attribute_errors[f.desktop_ini] = access_denied;

    const auto outcome = change(f.folder, "C:/Icons/a.ico");
    ASSERT_TRUE(outcome.error);
    EXPECT_TRUE(outcome.error->access_denied);
    EXPECT_EQ(outcome.error->message, "清除 desktop.ini 属性失败: Access is denied.");
    EXPECT_TRUE(outcome.lines.empty());
    EXPECT_EQ(read_bytes(f.desktop_ini), old_bytes);
    EXPECT_EQ(f.os.calls.size(), 1u);  // the refused attribute change only
}

TEST(FolderIcon, AnOldDesktopIniWhoseAttributesWillNotReadIsStillEditedInPlace) {
    FakedFolder f;
    std::ofstream(f.desktop_ini) << "old";  // on disk, but the fake cannot read its attributes
    const auto outcome = change(f.folder, "x.ico");
    ASSERT_FALSE(outcome.error);
    EXPECT_EQ(outcome.lines.at(0), "读取 desktop.ini 属性失败: The system cannot find the file specified.");
    EXPECT_EQ(outcome.lines.at(1).rfind("desktop.ini 文件更新成功: 保留其余 1 行", 0), 0u) << outcome.lines.at(1);
    const std::string edited = "old\r\n[.ShellClassInfo]\r\nIconResource=x.ico,0\r\nLogo=x.ico\r\n";
    EXPECT_EQ(read_bytes(f.desktop_ini), std::vector<std::uint8_t>(edited.begin(), edited.end()));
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
    EXPECT_EQ(read_bytes(f.desktop_ini), edited_old("x.ico"));
}

// What cannot be read whole as the folder's settings is kept, and the change
// refused before anything changes, rather than lose what it holds.
TEST(FolderIcon, AnOldDesktopIniThatCannotBeKeptRefusesTheChangeUntouched) {
    const struct {
        const char* name;
        void (*arrange)(const fs::path& desktop_ini);
        const char* message;
    } cases[] = {
        {"a folder", [](const fs::path& p) { fs::create_directories(p / "inside"); },
         "无法保留旧的 desktop.ini: it is a folder, not a file"},
        {"past the bound",
         [](const fs::path& p) {
             std::ofstream(p) << "[.ShellClassInfo]\n";
             fs::resize_file(p, MAX_DESKTOP_INI_BYTES + 1);
         },
         "无法保留旧的 desktop.ini: the file is larger than 1 MB"},
        {"not text", [](const fs::path& p) { std::ofstream(p, std::ios::binary) << std::string("MZ\0\0\x90", 5); },
         "无法保留旧的 desktop.ini: 它不是文本: 含有空字符"},
        {"half a UTF-16 unit", [](const fs::path& p) { std::ofstream(p, std::ios::binary) << std::string("\xFF\xFE[\0.", 5); },
         "无法保留旧的 desktop.ini: 它不是文本: UTF-16 的字节顺序标记之后是奇数个字节"},
    };
    for (const auto& c : cases) {
        FakedFolder f;
        c.arrange(f.desktop_ini);
        f.os.attributes[f.desktop_ini] = 7;
        const auto before = fs::is_regular_file(f.desktop_ini) ? read_bytes(f.desktop_ini) : std::vector<std::uint8_t>{};
        const auto outcome = change(f.folder, "x.ico");
        ASSERT_TRUE(outcome.error) << c.name;
        EXPECT_FALSE(outcome.error->access_denied) << c.name;
        EXPECT_EQ(outcome.error->message, c.message) << c.name;
        EXPECT_TRUE(outcome.lines.empty()) << c.name;
        EXPECT_TRUE(f.os.calls.empty()) << c.name;
        if (fs::is_regular_file(f.desktop_ini)) {
            EXPECT_EQ(read_bytes(f.desktop_ini), before) << c.name;
        }
    }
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
    ASSERT_GE(outcome.lines.size(), 5u);
    EXPECT_EQ(outcome.lines.at(0), "移除 desktop.ini 只读属性");
    EXPECT_EQ(outcome.lines.at(1).rfind("desktop.ini 文件更新成功: 保留其余 1 行", 0), 0u) << outcome.lines.at(1);
    EXPECT_EQ(Lines(outcome.lines.begin() + 2, outcome.lines.begin() + 4),
              (Lines{"设置 desktop.ini 属性: 7", "设置文件夹属性: " + std::to_string(*folder_before | 5)}));
    EXPECT_EQ(outcome.lines.back(), "文件夹图标更改成功");

    const std::vector<std::uint8_t> old{'o', 'l', 'd'};
    EXPECT_EQ(read_bytes(desktop_ini), (*desktop_ini_with_icon(old, icon, platform::ansi_code_page())).bytes);
    EXPECT_EQ(*os.file_attributes(desktop_ini), 7u | attributes_added_to_files());
    const std::uint32_t kept = folder_read_only_is_kept() ? 5 : 4;
    EXPECT_EQ(*os.file_attributes(folder), *folder_before | kept);
    os.set_file_attributes(desktop_ini, platform::ATTRIBUTE_NORMAL);
}
