// The Win32 backend against the real user32, registry and shell, run under
// Wine. Where Wine behaves unlike Windows, the test says so in its name and
// asserts what Wine does.

#include "formats/ani_writer.h"
#include "formats/cur_writer.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <windows.h>
#include <sddl.h>
#include <shlobj.h>
#include <shobjidl.h>

// Exported by user32 but declared in no header: an animated cursor's step
// count and the display rate of one step, in jiffies.
extern "C" HCURSOR WINAPI GetCursorFrameInfo(HCURSOR cursor, DWORD reserved, DWORD step, DWORD* rate_jiffies,
                                             DWORD* steps);

namespace fs = std::filesystem;
using namespace quorvel::platform;
using namespace std::chrono_literals;
using quorvel::testing::TempFolder;

namespace {

// Relative to HKEY_CURRENT_USER. The helpers reach it with plain registry calls, so what the
// backend writes is checked without the backend.
constexpr const wchar_t* SCHEME_KEY = L"Control Panel\\Cursors";

// The picture goes through the project's own encoder, so a test that loads it checks the encoder
// and the system's loader together. The write is checked with EXPECT because an ASSERT cannot be
// used in a function that returns a value.
fs::path cursor_file(const TempFolder& folder, const char* name, std::uint16_t hot_x, std::uint16_t hot_y) {
    const auto path = folder / name;
    const auto encoded = quorvel::encode_cur(quorvel::RgbaImage(32, 32, {0, 128, 255, 255}), hot_x, hot_y);
    EXPECT_FALSE(write_file_atomically(path, encoded.bytes));
    return path;
}

HCURSOR native_handle(CursorHandle cursor) { return reinterpret_cast<HCURSOR>(static_cast<std::uintptr_t>(cursor)); }

std::wstring read_scheme_value(const wchar_t* name) {
    wchar_t value[512] = {};
    // The size is in bytes, not characters. A failure comes back as text such as "<error 2>", so a
    // failed comparison shows the code, and an absent value cannot pass for an empty one.
    DWORD size = sizeof(value);
    const LSTATUS status = RegGetValueW(HKEY_CURRENT_USER, SCHEME_KEY, name, RRF_RT_REG_SZ, nullptr, value, &size);
    return status == ERROR_SUCCESS ? std::wstring(value) : L"<error " + std::to_wstring(status) + L">";
}

// Creates the scheme key if needed and gives it a security descriptor in SDDL
// form. Only WRITE_DAC is asked for, which its owner has whatever the key's
// list grants.
void secure_scheme_key(const wchar_t* sddl) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, SCHEME_KEY, 0, nullptr, 0, WRITE_DAC, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl, SDDL_REVISION_1, &descriptor, nullptr));
    // Only the access list is replaced; the key's owner stays, and with it the right to change the
    // list again in the next call.
    EXPECT_EQ(RegSetKeySecurity(key, DACL_SECURITY_INFORMATION, descriptor), ERROR_SUCCESS);
    LocalFree(descriptor);
    RegCloseKey(key);
}

// A shortcut to cmd.exe, made with the shell link facility itself.
void make_shortcut(const fs::path& shortcut) {
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    IShellLinkW* link = nullptr;
    IPersistFile* file = nullptr;
    ASSERT_TRUE(SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                           reinterpret_cast<void**>(&link))));
    link->SetPath(L"C:\\windows\\system32\\cmd.exe");
    ASSERT_TRUE(SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file))));
    EXPECT_TRUE(SUCCEEDED(file->Save(shortcut.c_str(), TRUE)));
    // Both interfaces are released before CoUninitialize, after which they could no longer be
    // used.
    file->Release();
    link->Release();
    CoUninitialize();
}

// Reads the file through a new link object, so only what was really saved is seen. If a step
// before the icon query fails, the answer is an empty path and index -1, which matches no expected
// pair.
std::pair<std::wstring, int> shortcut_icon(const fs::path& shortcut) {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    IShellLinkW* link = nullptr;
    IPersistFile* file = nullptr;
    wchar_t location[MAX_PATH] = {};
    int index = -1;
    if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                   reinterpret_cast<void**>(&link)))) {
        if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
            if (SUCCEEDED(file->Load(shortcut.c_str(), STGM_READ))) link->GetIconLocation(location, MAX_PATH, &index);
            file->Release();
        }
        link->Release();
    }
    CoUninitialize();
    return {location, index};
}

}  // namespace

TEST(Win32Cursors, AnEngineCurFileLoadsWithItsHotSpotAndSize) {
    TempFolder folder;
    const auto loaded = native().load_cursor_file(cursor_file(folder, "arrow.cur", 5, 7));
    ASSERT_TRUE(loaded) << loaded.error().code;
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(native_handle(*loaded), &info));
    // GetIconInfo serves icons and cursors alike; fIcon is false for a cursor, and only then is
    // the hot spot the one from the file.
    EXPECT_FALSE(info.fIcon);
    EXPECT_EQ(info.xHotspot, 5u);
    EXPECT_EQ(info.yHotspot, 7u);
    BITMAP mask{};
    // Only the width is compared: a cursor without a color bitmap has a mask of twice its height,
    // the width is the same in both forms.
    ASSERT_TRUE(GetObjectW(info.hbmMask, sizeof(mask), &mask));
    EXPECT_EQ(mask.bmWidth, 32);
    // GetIconInfo makes new bitmaps that the caller must delete. The color one is null for a
    // monochrome cursor.
    if (info.hbmColor) DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);

    // With a shared handle, destroying one of the two cursors would take the other with it.
    const auto again = native().load_cursor_file(folder / "arrow.cur");
    ASSERT_TRUE(again);
    EXPECT_NE(*again, *loaded) << "every load gives a handle of its own";
    native().destroy_cursor(*loaded);
    native().destroy_cursor(*again);
}

TEST(Win32Cursors, AnEngineAniFileLoadsAnimatedWithItsFramesAndRate) {
    TempFolder folder;
    std::vector<std::vector<std::uint8_t>> frames;
    for (const std::uint8_t shade : {0, 85, 170}) {
        frames.push_back(quorvel::encode_cur(quorvel::RgbaImage(32, 32, {shade, shade, 255, 255}), 16, 16).bytes);
    }
    const auto path = folder / "spin.ani";
    // A jiffy is a sixtieth of a second, so 100 ms is 100 * 60 / 1000 = 6 jiffies, the rate
    // expected below.
    ASSERT_FALSE(write_file_atomically(path, quorvel::encode_ani(frames, quorvel::jiffies_from_milliseconds(100))));
    const auto loaded = native().load_cursor_file(path);
    ASSERT_TRUE(loaded) << loaded.error().code;
    DWORD rate = 0, steps = 0;
    ASSERT_TRUE(GetCursorFrameInfo(native_handle(*loaded), 0, 0, &rate, &steps));
    EXPECT_EQ(steps, 3u);
    EXPECT_EQ(rate, 6u);
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(native_handle(*loaded), &info));
    EXPECT_EQ(info.xHotspot, 16u);
    EXPECT_EQ(info.yHotspot, 16u);
    if (info.hbmColor) DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    native().destroy_cursor(*loaded);
}

// A still cursor is copied without reading its file again.
TEST(Win32Cursors, ACopyOfAStillCursorIsAHandleOfItsOwnWithItsHotSpot) {
    TempFolder folder;
    const auto path = cursor_file(folder, "arrow.cur", 5, 7);
    const auto loaded = native().load_cursor_file(path);
    ASSERT_TRUE(loaded) << loaded.error().code;
    // With the file gone, the copy can only come from the loaded handle.
    fs::remove(path);
    const auto copy = native().copy_cursor(*loaded);
    ASSERT_TRUE(copy) << copy.error().message;
    EXPECT_NE(*copy, *loaded);
    // The original is destroyed before the copy is examined, so the copy must own its picture.
    native().destroy_cursor(*loaded);
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(native_handle(*copy), &info));
    EXPECT_FALSE(info.fIcon);
    EXPECT_EQ(info.xHotspot, 5u);
    EXPECT_EQ(info.yHotspot, 7u);
    if (info.hbmColor) DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    native().destroy_cursor(*copy);
}

// Every kind gets a copy of one load, so a copy must keep the animation; the
// system's own copy keeps only the first step under Wine.
TEST(Win32Cursors, ACopyOfAnAnimatedCursorKeepsItsFramesRateAndHotSpot) {
    TempFolder folder;
    std::vector<std::vector<std::uint8_t>> frames;
    for (const std::uint8_t shade : {0, 85, 170, 255}) {
        frames.push_back(quorvel::encode_cur(quorvel::RgbaImage(32, 32, {shade, 0, 255, 255}), 9, 3).bytes);
    }
    const auto path = folder / "spin.ani";
    // 50 ms is 50 * 60 / 1000 = 3 jiffies.
    ASSERT_FALSE(write_file_atomically(path, quorvel::encode_ani(frames, quorvel::jiffies_from_milliseconds(50))));
    const auto loaded = native().load_cursor_file(path);
    ASSERT_TRUE(loaded) << loaded.error().code;
    const auto first = native().copy_cursor(*loaded);
    native().destroy_cursor(*loaded);
    ASSERT_TRUE(first) << first.error().message;
    // A copy of a copy, with each source destroyed as soon as it has been copied: whatever the
    // backend needs to copy an animation must pass to the copy and must not depend on the first
    // handle.
    const auto copy = native().copy_cursor(*first);
    native().destroy_cursor(*first);
    ASSERT_TRUE(copy) << copy.error().message;

    DWORD rate = 0, steps = 0;
    ASSERT_TRUE(GetCursorFrameInfo(native_handle(*copy), 0, 0, &rate, &steps));
    EXPECT_EQ(steps, 4u);
    EXPECT_EQ(rate, 3u);
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(native_handle(*copy), &info));
    EXPECT_EQ(info.xHotspot, 9u);
    EXPECT_EQ(info.yHotspot, 3u);
    if (info.hbmColor) DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    native().destroy_cursor(*copy);
}

TEST(Win32Cursors, LoadFailuresGiveANullHandleWithTheSystemsCode) {
    TempFolder folder;
    fs::create_directory(folder / "folder.cur");
    std::ofstream(folder / "corrupt.cur") << "not a cursor at all, only text";
    // The codes are the system's own: 2 is file not found, 5 is access denied, which is what
    // opening a folder as a file gives.
    EXPECT_EQ(native().load_cursor_file(folder / "absent.cur").error().code, 2);
    EXPECT_EQ(native().load_cursor_file(folder / "folder.cur").error().code, 5);
    // Only the failure is asserted here; the code Wine gives for it is pinned in the next test.
    EXPECT_FALSE(native().load_cursor_file(folder / "corrupt.cur"));
}

TEST(Win32Cursors, WineGivesNoCodeForACorruptFileAnd1006ForAnEmptyOne) {
    TempFolder folder;
    std::ofstream(folder / "corrupt.cur") << "not a cursor at all, only text";
    std::ofstream(folder / "empty.cur").flush();
    // The result is still an error although its code is 0, so a caller must test the result and
    // not the code.
    EXPECT_EQ(native().load_cursor_file(folder / "corrupt.cur").error().code, 0);
    EXPECT_EQ(native().load_cursor_file(folder / "empty.cur").error().code, 1006);
}

TEST(Win32Cursors, WineSetSystemCursorIsAStubThatAcceptsAnythingAndSpiSetCursorsFailsWith1439) {
    TempFolder folder;
    const auto cursor = cursor_file(folder, "arrow.cur", 0, 0);
    // Each call gets a freshly loaded cursor and the test does not destroy it, because
    // SetSystemCursor takes over the handle it is given.
    EXPECT_FALSE(native().replace_system_cursor(*native().load_cursor_file(cursor), 32512));
    EXPECT_FALSE(native().replace_system_cursor(*native().load_cursor_file(cursor), 4242));
    const auto reload = native().reload_system_cursors();
    // An error that is present means failure here, the reverse of the load results, where a true
    // result holds a handle.
    ASSERT_TRUE(reload);
    EXPECT_EQ(reload->code, 1439);
}

TEST(Win32Registry, SchemeValuesAreWrittenAndRefusalsCarryTheirCodes) {
    // A new Wine prefix has no Control Panel\Cursors: the test makes it.
    secure_scheme_key(L"D:P(A;;KA;;;WD)");
    {
        // The key is closed at the end of the block, before the values are read with plain
        // registry calls.
        auto key = native().open_cursor_scheme();
        ASSERT_TRUE(key) << key.error().code;
        // The path goes in as UTF-8 and is compared as wide text below, so the conversion is
        // checked too.
        ASSERT_FALSE((*key)->set_string("Arrow", "C:\\光标\\arrow.cur"));
        ASSERT_FALSE((*key)->set_string("Hand", ""));
    }
    EXPECT_EQ(read_scheme_value(L"Arrow"), L"C:\\光标\\arrow.cur");
    // An empty string is stored as a value. Had it been skipped or deleted, the helper would
    // return an error text instead.
    EXPECT_EQ(read_scheme_value(L"Hand"), L"");

    // KR grants everyone reading only, and P keeps the parent's entries out, so nothing inherited
    // can give writing back.
    secure_scheme_key(L"D:P(A;;KR;;;WD)");
    const auto refused = native().open_cursor_scheme();
    // Full access is restored before anything is asserted, so a failed check does not leave the
    // key locked for later tests or for the deletion below.
    secure_scheme_key(L"D:P(A;;KA;;;WD)");
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().code, 5);
    EXPECT_TRUE(refused.error().access_denied);

    // With its subkeys: the named schemes live below it.
    ASSERT_EQ(RegDeleteTreeW(HKEY_CURRENT_USER, SCHEME_KEY), ERROR_SUCCESS);
    // Opening does not create the key: a missing one is reported with code 2, file not found.
    const auto missing = native().open_cursor_scheme();
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().code, 2);
    EXPECT_FALSE(missing.error().message.empty());
}

TEST(Win32Attributes, WineAddsTheArchiveBitToEveryFile) {
    TempFolder folder;
    const auto ini = folder / "desktop.ini";
    std::ofstream(ini) << "x";
    // 7 is read-only 1, hidden 2 and system 4. Wine adds the archive bit, 32, so 39 is read back.
    ASSERT_FALSE(native().set_file_attributes(ini, 7));
    EXPECT_EQ(*native().file_attributes(ini), 7u | ATTRIBUTE_ARCHIVE) << "Windows gives exactly 7";
    // Windows refuses to delete a read-only file, so the bit is cleared before the temporary
    // folder goes.
    ASSERT_FALSE(native().set_file_attributes(ini, ATTRIBUTE_NORMAL));
}

TEST(Win32Attributes, WineCannotCreateSymbolicLinks) {
    // So the probe's refusal to follow a link can only be shown natively.
    TempFolder folder;
    std::ofstream(folder / "victim.txt") << "precious";
    std::error_code error;
    // The overload with an error code reports the failure instead of throwing, so it can be
    // asserted.
    fs::create_symlink(folder / "victim.txt", folder / "link.txt", error);
    EXPECT_TRUE(error);
}

TEST(Win32Attributes, WineDoesNotKeepAFoldersReadOnlyBit) {
    TempFolder folder;
    const auto target = folder / "icons";
    fs::create_directory(target);
    const auto before = native().file_attributes(target);
    ASSERT_TRUE(before);
    EXPECT_EQ(*before, 16u);
    // 16 marks a folder, so this asks for 16 + 4 + 1 = 21. The call succeeds, yet Wine keeps only
    // the system bit: 16 + 4 = 20.
    ASSERT_FALSE(native().set_file_attributes(target, *before | 4 | 1));
    EXPECT_EQ(*native().file_attributes(target), 20u) << "Windows keeps it: 21";
}

TEST(Win32Shell, TheShortcutIconLocationIsSavedAndReadBack) {
    TempFolder folder;
    const auto shortcut = folder / "程序.lnk";
    make_shortcut(shortcut);
    EXPECT_FALSE(native().shortcut_facility());
    ASSERT_FALSE(native().set_shortcut_icon(shortcut, L"C:\\图标\\app.ico", 0));
    EXPECT_EQ(shortcut_icon(shortcut), std::make_pair(std::wstring(L"C:\\图标\\app.ico"), 0));
    // As Qt's file dialog answers; the shell resolves backslashes only.
    ASSERT_FALSE(native().set_shortcut_icon(shortcut, L"C:/图标/other.ico", 0));
    EXPECT_EQ(shortcut_icon(shortcut), std::make_pair(std::wstring(L"C:\\图标\\other.ico"), 0));
    // A shortcut that does not exist is an error; it is not created.
    EXPECT_TRUE(native().set_shortcut_icon(folder / "absent.lnk", L"C:\\app.ico", 0));
}

// Converted theme cursors are named in the scheme for good: the local
// application data folder, which no storage clean-up empties, not the
// roaming one nor the temporary folder.
TEST(Win32Shell, TheUserDataFolderIsTheProgramsOwnInLocalAppData) {
    wchar_t local[MAX_PATH + 1] = {};
    // The call returns 0 when the variable is not set, which would otherwise leave an empty path
    // to compare with.
    ASSERT_GT(GetEnvironmentVariableW(L"LOCALAPPDATA", local, MAX_PATH + 1), 0u);
    EXPECT_EQ(native().user_data_dir(), std::filesystem::path(local) / L"Quorvel");
}

TEST(Win32Shell, WineIsUserAnAdminIsAlwaysTrue) { EXPECT_TRUE(native().is_elevated()); }

TEST(Win32Process, WineHasNoIe4uinitSoTheInterpreterEndsWithAFailureStatusInTime) {
    // The interpreter itself starts, so a missing program shows as a nonzero exit status within a
    // successful result, not as an error of run_command.
    const auto status = native().run_command("ie4uinit.exe", {"-show"}, 5s);
    ASSERT_TRUE(status) << status.error().message;
    EXPECT_NE(*status, 0);
}

TEST(Win32Process, WordsTheInterpreterWouldExpandAreRefused) {
    // One word for each danger: percent signs and exclamation marks can expand variables, a quote
    // ends the quoting, and a line break ends the command.
    for (const char* word : {"%PATH%", "say \"hi\"", "!x!", "line\nbreak"}) {
        const auto status = native().run_command("cmd.exe", {word}, 5s);
        ASSERT_FALSE(status) << word;
        // The program named does exist, so it is the word that is refused. 87 is the system's code
        // for an invalid parameter, and there is no exit status.
        EXPECT_EQ(status.error().code, 87) << word;
    }
}
