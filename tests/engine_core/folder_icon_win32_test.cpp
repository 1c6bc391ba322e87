// What only the real Win32 calls can show of a folder icon: the shell's own
// reading of desktop.ini. Where Wine differs from Windows is asserted by the
// platform's own tests (tests/platform/win32/desktop_test.cpp).

#include "engine/diagnostics.h"
#include "engine/folder_icon.h"
#include "platform/platform.h"
#include "tests/engine_core/this_system.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace quorvel::testing {

namespace {

bool running_under_wine() {
    return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

}  // namespace

bool folder_read_only_is_kept() { return !running_under_wine(); }

std::uint32_t attributes_added_to_files() { return running_under_wine() ? FILE_ATTRIBUTE_ARCHIVE : 0; }

TEST(FolderIconOnWindows, TheProfileReaderFindsTheIconInDesktopIni) {
    TempFolder root;
    const auto folder = root / "folder";
    std::filesystem::create_directory(folder);
    DiagnosticCapture lines;
    // As Qt's file dialog answers; the shell needs backslashes.
    ASSERT_FALSE(set_folder_icon(folder, "C:/Icons/图标.ico"));
    // Wine has no ie4uinit.exe, and the line says so instead of a success.
    if (running_under_wine()) {
        EXPECT_NE(lines.text().find("ie4uinit.exe 执行失败: 命令解释器找不到该程序 (退出码 9009)\n"), std::string::npos)
            << lines.text();
    }
    const auto desktop_ini = (folder / "desktop.ini").wstring();
    wchar_t value[MAX_PATH] = {};
    GetPrivateProfileStringW(L".ShellClassInfo", L"IconResource", L"", value, MAX_PATH, desktop_ini.c_str());
    EXPECT_EQ(std::wstring(value), L"C:\\Icons\\图标.ico,0");
    GetPrivateProfileStringW(L".ShellClassInfo", L"Logo", L"", value, MAX_PATH, desktop_ini.c_str());
    EXPECT_EQ(std::wstring(value), L"C:\\Icons\\图标.ico");
    EXPECT_EQ(GetFileAttributesW(desktop_ini.c_str()), DWORD{7} | attributes_added_to_files());
    SetFileAttributesW(desktop_ini.c_str(), FILE_ATTRIBUTE_NORMAL);
}

// An old desktop.ini as Windows leaves one, hidden, system and read-only: the
// system replaces it once those bits are off, and its other entries still
// read.
TEST(FolderIconOnWindows, AnOldHiddenSystemReadOnlyDesktopIniKeepsItsOtherEntries) {
    TempFolder root;
    const auto folder = root / "folder";
    std::filesystem::create_directory(folder);
    const auto desktop_ini = (folder / "desktop.ini").wstring();
    const std::wstring old = L"\uFEFF[.ShellClassInfo]\r\nLocalizedResourceName=图片\r\nIconFile=old.ico\r\n"
                             L"IconIndex=3\r\n[ViewState]\r\nFolderType=Pictures\r\n";
    HANDLE file = CreateFileW(desktop_ini.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(file, old.data(), static_cast<DWORD>(old.size() * sizeof(wchar_t)), &written, nullptr));
    CloseHandle(file);
    ASSERT_TRUE(SetFileAttributesW(desktop_ini.c_str(), 7));

    DiagnosticCapture lines;
    ASSERT_FALSE(set_folder_icon(folder, "C:/Icons/图标.ico"));
    const auto read = [&](const wchar_t* section, const wchar_t* key) {
        wchar_t value[MAX_PATH] = {};
        GetPrivateProfileStringW(section, key, L"", value, MAX_PATH, desktop_ini.c_str());
        return std::wstring(value);
    };
    EXPECT_EQ(read(L".ShellClassInfo", L"IconResource"), L"C:\\Icons\\图标.ico,0");
    EXPECT_EQ(read(L".ShellClassInfo", L"LocalizedResourceName"), L"图片");
    EXPECT_EQ(read(L".ShellClassInfo", L"IconFile"), L"");
    EXPECT_EQ(read(L"ViewState", L"FolderType"), L"Pictures");
    EXPECT_EQ(GetFileAttributesW(desktop_ini.c_str()), DWORD{7} | attributes_added_to_files());
    EXPECT_NE(lines.text().find("移除 desktop.ini 只读属性\ndesktop.ini 文件更新成功: 保留其余 4 行，编码 UTF-16LE\n"),
              std::string::npos)
        << lines.text();
    SetFileAttributesW(desktop_ini.c_str(), FILE_ATTRIBUTE_NORMAL);
}

}  // namespace quorvel::testing
