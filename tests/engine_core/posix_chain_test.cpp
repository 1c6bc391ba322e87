// The engine's cursor operations down to the POSIX stand-in's desktop.

#include "engine/cursor_kinds.h"
#include "engine/cursor_scheme.h"
#include "engine/diagnostics.h"
#include "engine/folder_icon.h"
#include "engine/named_scheme.h"
#include "engine/pointer_size.h"
#include "formats/cur_writer.h"
#include "engine/system_cursors.h"
#include "platform/files.h"
#include "tests/engine_core/engine_fixture.h"

#include <csignal>
#include <cstdlib>
#include <iterator>
#include <sys/resource.h>
#include <sys/xattr.h>

using namespace quorvel;

namespace {

std::string read_text(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

TEST(PosixEngineChain, TheSchemeIsStoredAndReloadedOntoTheLiveTable) {
    quorvel::testing::TempFolder folder;
    ::setenv("XDG_STATE_HOME", folder.path().c_str(), 1);
    const auto live = folder / "quorvel-desktop" / "live-cursors";
    const auto cursor = folder / "arrow.cur";
    ASSERT_FALSE(platform::write_file_atomically(cursor, encode_cur(RgbaImage(32, 32, {9, 9, 9, 255}), 1, 1).bytes));

    quorvel::testing::CapturedStreams streams;
    EXPECT_TRUE(set_permanent_cursor(cursor, OCR_HAND));
    EXPECT_NE(read_text(live).find("Hand=" + cursor.string() + "\n"), std::string::npos);
    EXPECT_EQ(streams.lines().back(), "永久光标设置成功，重启后生效");

    EXPECT_TRUE(restore_permanent_cursor());
    EXPECT_EQ(read_text(live).find(cursor.string()), std::string::npos);

    EXPECT_TRUE(set_system_cursor(cursor));
    EXPECT_NE(read_text(live).find("No=" + cursor.string() + "\n"), std::string::npos);
    EXPECT_TRUE(restore_system_cursor());
    EXPECT_EQ(read_text(live).find(cursor.string()), std::string::npos);

    std::ofstream(folder / "corrupt.cur") << "not a cursor";
    EXPECT_FALSE(set_specific_cursor(folder / "corrupt.cur", OCR_NORMAL));
    EXPECT_EQ(streams.lines()[streams.lines().size() - 5], "加载光标文件失败，错误码: 0");
    ::unsetenv("XDG_STATE_HOME");
}

// A desktop.ini planted as a link to a read-only file elsewhere is replaced
// in the folder; the file it pointed at keeps its bytes and stays read-only.
TEST(PosixEngineChain, AFolderIconNeverWritesThroughALinkedDesktopIni) {
    quorvel::testing::TempFolder root;
    const std::filesystem::path folder = root / "folder";
    const std::filesystem::path outside = root / "outside.ini";
    std::filesystem::create_directory(folder);
    std::ofstream(outside) << "someone else's";
    std::filesystem::permissions(outside, std::filesystem::perms::owner_read);
    std::filesystem::create_symlink(outside, folder / "desktop.ini");

    DiagnosticCapture lines;
    EXPECT_FALSE(set_folder_icon(folder, "/icons/a.ico"));

    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(folder / "desktop.ini")));
    EXPECT_EQ(read_text(outside), "someone else's");
    EXPECT_EQ(std::filesystem::status(outside).permissions(), std::filesystem::perms::owner_read);
}

// A full disk, as a file size limit makes one: the new text never takes the
// old one's place, which keeps its bytes, its bits and its folder as they were.
TEST(PosixEngineChain, AFailedWriteLeavesTheOldDesktopIniWholeAndMarked) {
    quorvel::testing::TempFolder root;
    const auto desktop_ini = root / "desktop.ini";
    const std::string old = "[.ShellClassInfo]\r\nLocalizedResourceName=@shell32.dll,-21770\r\nInfoTip=mine\r\n";
    std::ofstream(desktop_ini, std::ios::binary) << old;
    auto& os = platform::native();
    ASSERT_FALSE(os.set_file_attributes(desktop_ini, 7));

    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    const rlimit small{old.size(), saved.rlim_max};
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    DiagnosticCapture lines;
    const auto refused = set_folder_icon(root.path(), "/icons/a.ico");
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->message, "创建 desktop.ini 失败: File too large");
    EXPECT_EQ(read_text(desktop_ini), old);
    EXPECT_EQ(*os.file_attributes(desktop_ini), 7u);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(root.path()), {}), 1) << "no part left behind";
    EXPECT_EQ(*os.file_attributes(root.path()), platform::ATTRIBUTE_DIRECTORY);
    os.set_file_attributes(desktop_ini, platform::ATTRIBUTE_NORMAL);
}

// A folder that only gets an icon is not the program's to tidy: even a part
// a killed run of the program left there stays.
TEST(PosixEngineChain, AFolderIconLeavesEveryOtherFileInTheFolder) {
    quorvel::testing::TempFolder folder;
    const auto part = folder / (std::string(platform::PART_PREFIX) + "Ab3xYz.part");
    std::ofstream(part) << "left by a killed run";
    ASSERT_EQ(::setxattr(part.c_str(), "user.quorvel.leftover", "1", 1, 0), 0);

    DiagnosticCapture lines;
    EXPECT_FALSE(set_folder_icon(folder.path(), "/icons/a.ico"));
    EXPECT_TRUE(std::filesystem::exists(part));
}

// The folder handed over is a link: nothing is written into the folder it
// leads to, however the link is named.
TEST(PosixEngineChain, AFolderThatIsALinkIsRefusedAndItsTargetLeftAlone) {
    quorvel::testing::TempFolder root;
    const std::filesystem::path target = root / "target";
    std::filesystem::create_directory(target);
    std::filesystem::create_directory_symlink(target, root / "link");
    for (const char* given : {"link", "link/"}) {
        DiagnosticCapture lines;
        const auto refused = set_folder_icon(root / given, "/icons/a.ico");
        ASSERT_TRUE(refused) << given;
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(target / "desktop.ini"))) << given;
        EXPECT_EQ(*platform::native().file_attributes(target), platform::ATTRIBUTE_DIRECTORY) << given;
    }
}

// A desktop.ini that is another name of a read-only file elsewhere: the
// other name keeps its bytes and its read-only mode.
TEST(PosixEngineChain, AHardLinkedDesktopIniIsReplacedWithoutTouchingTheSharedFile) {
    quorvel::testing::TempFolder root;
    const std::filesystem::path folder = root / "folder";
    const std::filesystem::path outside = root / "outside.ini";
    std::filesystem::create_directory(folder);
    std::ofstream(outside) << "someone else's";
    std::filesystem::permissions(outside, std::filesystem::perms::owner_read);
    std::filesystem::create_hard_link(outside, folder / "desktop.ini");

    DiagnosticCapture lines;
    EXPECT_FALSE(set_folder_icon(folder, "/icons/a.ico"));

    EXPECT_EQ(read_text(outside), "someone else's");
    EXPECT_EQ(std::filesystem::status(outside).permissions(), std::filesystem::perms::owner_read);
    EXPECT_EQ(std::filesystem::hard_link_count(outside), 1u);
    EXPECT_EQ(*platform::native().file_attributes(folder / "desktop.ini"), 7u);
}

// A run refused because the old desktop.ini cannot go leaves it marked as it
// was: here a folder of that name with something inside, which not even root
// can remove.
TEST(PosixEngineChain, ARefusedRunLeavesTheOldDesktopIniReadOnly) {
    quorvel::testing::TempFolder root;
    const std::filesystem::path desktop_ini = root / "desktop.ini";
    std::filesystem::create_directories(desktop_ini / "inside");
    auto& os = platform::native();
    ASSERT_FALSE(os.set_file_attributes(desktop_ini, platform::ATTRIBUTE_READONLY));

    DiagnosticCapture lines;
    EXPECT_TRUE(set_folder_icon(root.path(), "/icons/a.ico"));
    EXPECT_EQ(*os.file_attributes(desktop_ini), platform::ATTRIBUTE_DIRECTORY | platform::ATTRIBUTE_READONLY);
}

// Linux has no ie4uinit.exe; one planted on the search path would run if any
// shell were started for it.
TEST(PosixEngineChain, AFolderIconStartsNoShellToRefreshIcons) {
    quorvel::testing::TempFolder root;
    const auto marker = root / "ran";
    const auto program = root / "ie4uinit.exe";
    std::ofstream(program) << "#!/bin/sh\ntouch '" << marker.string() << "'\n";
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", (root.path().string() + ":" + path).c_str(), 1);
    std::filesystem::create_directory(root / "folder");

    DiagnosticCapture capture;
    const auto refused = set_folder_icon(root / "folder", "/icons/a.ico");
    ::setenv("PATH", path.c_str(), 1);
    ASSERT_FALSE(refused);
    EXPECT_FALSE(std::filesystem::exists(marker));
    EXPECT_NE(capture.text().find("此桌面没有 Windows 外壳的图标缓存，无需刷新 (未运行 ie4uinit.exe)\n"), std::string::npos);
    EXPECT_EQ(capture.text().find("ie4uinit.exe 执行"), std::string::npos);
}

TEST(PosixEngineChain, ANamedSchemeAndTheWayBackLeaveTheDesktopAsItWas) {
    quorvel::testing::TempFolder folder;
    ::setenv("XDG_STATE_HOME", folder.path().c_str(), 1);
    const auto state = folder / "quorvel-desktop";
    const auto cursor = folder / "pin.cur";
    ASSERT_FALSE(platform::write_file_atomically(cursor, encode_cur(RgbaImage(32, 32, {9, 9, 9, 255}), 1, 1).bytes));
    ASSERT_TRUE(restore_system_cursor());
    const std::string new_desktop = read_text(state / "cursor-scheme");

    quorvel::testing::CapturedStreams streams;
    ASSERT_TRUE(keep_original_cursor_scheme());
    const std::string kept = read_text(state / "original-cursor-scheme");
    ASSERT_TRUE(set_permanent_cursor(cursor, OCR_PIN));
    ASSERT_TRUE(save_named_scheme("neon", {OCR_PIN}));
    const std::string scheme = read_text(state / "cursor-scheme");
    EXPECT_NE(scheme.find("\nPin=" + cursor.string() + "\n"), std::string::npos) << scheme;
    EXPECT_NE(scheme.find("\n=neon\n"), std::string::npos) << scheme;
    EXPECT_NE(scheme.find("\nScheme Source=\\D1\n"), std::string::npos) << scheme;
    EXPECT_EQ(read_text(state / "cursor-schemes"), "neon=\\E" + std::string(15, ',') + cursor.string() + ",\n");
    EXPECT_EQ(read_text(state / "live-cursors"), scheme);

    // A second theme leaves the kept scheme as the first one found it.
    ASSERT_TRUE(keep_original_cursor_scheme());
    EXPECT_EQ(read_text(state / "original-cursor-scheme"), kept);

    ASSERT_TRUE(restore_original_cursor_scheme());
    EXPECT_EQ(read_text(state / "cursor-scheme"), new_desktop);
    EXPECT_EQ(read_text(state / "live-cursors"), new_desktop);
    EXPECT_FALSE(std::filesystem::exists(state / "original-cursor-scheme"));
    EXPECT_EQ(streams.lines().back(), "原来的光标方案已恢复");
    ::unsetenv("XDG_STATE_HOME");
}

// The size lives in the stand-in's scheme like every other value, reaches the
// live table with a reload, and the way back takes it away again.
TEST(PosixEngineChain, APointerSizeIsStoredReloadedAndTakenBackOnTheWayBack) {
    quorvel::testing::TempFolder folder;
    ::setenv("XDG_STATE_HOME", folder.path().c_str(), 1);
    const auto state = folder / "quorvel-desktop";
    ASSERT_TRUE(restore_system_cursor());
    const std::string new_desktop = read_text(state / "cursor-scheme");

    quorvel::testing::CapturedStreams streams;
    ASSERT_TRUE(set_pointer_size(96));
    EXPECT_EQ(current_pointer_size(), 96u);
    EXPECT_NE(read_text(state / "live-cursors").find("\nCursorBaseSize=\\D96\n"), std::string::npos);
    ASSERT_TRUE(set_pointer_size(std::nullopt));
    EXPECT_EQ(current_pointer_size(), std::nullopt);
    ASSERT_TRUE(set_pointer_size(48));

    ASSERT_TRUE(restore_original_cursor_scheme());
    EXPECT_EQ(current_pointer_size(), std::nullopt);
    EXPECT_EQ(read_text(state / "live-cursors").find("CursorBaseSize"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(state / "original-cursor-scheme"));
    ::unsetenv("XDG_STATE_HOME");
}
