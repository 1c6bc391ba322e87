// The check a user or a helper makes by hand after applying a theme: what
// the system's own `reg query` shows of the cursor scheme.

#include "engine/cursor_kinds.h"
#include "engine/cursor_scheme.h"
#include "formats/cur_writer.h"
#include "engine/named_scheme.h"
#include "engine/pointer_size.h"
#include "platform/files.h"
#include "tests/engine_core/engine_fixture.h"

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <windows.h>

using namespace quorvel;

namespace {

// The console output of `command`; reg.exe writes ASCII for ASCII values.
std::string output_of(const wchar_t* command) {
    std::string output;
    FILE* pipe = _wpopen(command, L"rb");
    if (!pipe) return output;
    char buffer[4096];
    for (std::size_t read; (read = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0;) output.append(buffer, read);
    _pclose(pipe);
    return output;
}

// Windows' role order in a saved scheme.
constexpr const char* SCHEME_ORDER[] = {"Arrow",  "Help",     "AppStarting", "Wait",     "Crosshair", "IBeam",
                                        "NWPen",  "No",       "SizeNS",      "SizeWE",   "SizeNWSE",  "SizeNESW",
                                        "SizeAll", "UpArrow", "Hand",        "Pin",      "Person"};

}  // namespace

TEST(Win32RegQuery, ShowsEveryRoleTheNamedSchemeAndItsNameAfterATheme) {
    quorvel::testing::TempFolder folder;
    RegDeleteTreeW(HKEY_CURRENT_USER, L"Control Panel\\Cursors");
    RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Quorvel");
    // A new Wine prefix has no cursor scheme key; a Windows profile always has one.
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyW(HKEY_CURRENT_USER, L"Control Panel\\Cursors", &key), ERROR_SUCCESS);
    RegCloseKey(key);

    quorvel::testing::CapturedStreams quiet;
    ASSERT_TRUE(keep_original_cursor_scheme());
    std::map<std::string, std::string> paths;
    std::set<std::uint32_t> applied;
    for (const CursorKind& kind : CURSOR_KINDS) {
        const auto file = folder / ("glass_" + std::string(kind.registry_value) + ".cur");
        ASSERT_FALSE(platform::write_file_atomically(file, encode_cur(RgbaImage(32, 32, {9, 9, 9, 255}), 1, 1).bytes));
        set_permanent_cursor(file, kind.id);  // false under Wine, whose reload fails; the value is written
        paths[std::string(kind.registry_value)] = std::filesystem::absolute(file).lexically_normal().string();
        applied.insert(kind.id);
    }
    save_named_scheme("Glass Pack", applied);

    const std::string shown = output_of(L"reg query \"HKCU\\Control Panel\\Cursors\" /s");
    std::string scheme;
    for (const char* role : SCHEME_ORDER) {
        EXPECT_NE(shown.find("    " + std::string(role) + "    REG_SZ    " + paths.at(role) + "\r\n"), std::string::npos)
            << role << " in\n" << shown;
        scheme += (scheme.empty() ? "" : ",") + paths.at(role);
    }
    EXPECT_NE(shown.find("    Glass Pack    REG_EXPAND_SZ    " + scheme + "\r\n"), std::string::npos) << shown;
    EXPECT_NE(shown.find("    (Default)    REG_SZ    Glass Pack\r\n"), std::string::npos) << shown;
    EXPECT_NE(shown.find("    Scheme Source    REG_DWORD    0x1\r\n"), std::string::npos) << shown;

    restore_original_cursor_scheme();
}

// The size as the system's own setting writes it, a REG_DWORD, and the way
// back to the user's: the value they had, or none. Wine reads no size and its
// reload fails, so each change reports false; the registry is what counts.
TEST(Win32RegQuery, ShowsThePointerSizeAsADwordAndTheWayBackPutsTheUsersBack) {
    for (const DWORD before : {DWORD{48}, DWORD{0}}) {
        RegDeleteTreeW(HKEY_CURRENT_USER, L"Control Panel\\Cursors");
        RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Quorvel");
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyW(HKEY_CURRENT_USER, L"Control Panel\\Cursors", &key), ERROR_SUCCESS);
        if (before) {
            RegSetValueExW(key, L"CursorBaseSize", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&before), sizeof(before));
        }
        RegCloseKey(key);

        quorvel::testing::CapturedStreams quiet;
        set_pointer_size(96);
        EXPECT_EQ(current_pointer_size(), 96u) << before;
        const std::string shown = output_of(L"reg query \"HKCU\\Control Panel\\Cursors\" /v CursorBaseSize");
        EXPECT_NE(shown.find("    CursorBaseSize    REG_DWORD    0x60\r\n"), std::string::npos) << shown;

        restore_original_cursor_scheme();
        DWORD size = 0;
        DWORD length = sizeof(size);
        const LSTATUS found = RegGetValueW(HKEY_CURRENT_USER, L"Control Panel\\Cursors", L"CursorBaseSize",
                                           RRF_RT_REG_DWORD, nullptr, &size, &length);
        if (before) {
            EXPECT_EQ(found, ERROR_SUCCESS);
            EXPECT_EQ(size, before);
        } else {
            EXPECT_EQ(found, ERROR_FILE_NOT_FOUND);
        }
    }
}
