// An exported pack installed the way the system's right-click "安装" does,
// rundll32 running the install.inf's DefaultInstall, by Wine's own
// setupapi: the files in the user's application data, the scheme and every
// role value in the user's registry; then its uninstall takes away the
// files and the scheme and nothing else.

#include "engine/cursor_kinds.h"
#include "engine/named_scheme.h"
#include "engine/packs/pack_source.h"
#include "engine/packs/theme_export.h"
#include "platform/utf8.h"
#include "platform/win32/text.h"
#include "tests/packs/pack_fixtures.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <fstream>
#include <iterator>

namespace quorvel::testing {
namespace {

namespace fs = std::filesystem;

constexpr const wchar_t* CURSORS_KEY = L"Control Panel\\Cursors";
constexpr const wchar_t* SCHEMES_KEY = L"Control Panel\\Cursors\\Schemes";

// Runs rundll32 on `section` of `inf` as the shell's verb runs it; its exit status.
DWORD run_inf_section(const wchar_t* section, const fs::path& inf) {
    std::wstring command = L"rundll32.exe setupapi.dll,InstallHinfSection " + std::wstring(section) + L" 132 " +
                           inf.wstring();
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
        return static_cast<DWORD>(-1);
    }
    WaitForSingleObject(process.hProcess, 60000);
    DWORD status = static_cast<DWORD>(-1);
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return status;
}

struct Value {
    DWORD type = REG_NONE;
    std::wstring text;
    DWORD number = 0;
};

std::optional<Value> value_of(const wchar_t* key, const std::wstring& name) {
    DWORD type = 0, size = 0;
    if (RegGetValueW(HKEY_CURRENT_USER, key, name.c_str(), RRF_RT_ANY | RRF_NOEXPAND, &type, nullptr, &size) !=
        ERROR_SUCCESS) {
        return std::nullopt;
    }
    std::vector<BYTE> data(size + sizeof(wchar_t));
    RegGetValueW(HKEY_CURRENT_USER, key, name.c_str(), RRF_RT_ANY | RRF_NOEXPAND, &type, data.data(), &size);
    Value value{type, {}, 0};
    if (type == REG_DWORD) {
        std::memcpy(&value.number, data.data(), sizeof(DWORD));
    } else {
        value.text = reinterpret_cast<const wchar_t*>(data.data());
    }
    return value;
}

fs::path application_data() {
    wchar_t folder[MAX_PATH] = {};
    GetEnvironmentVariableW(L"APPDATA", folder, MAX_PATH);
    return folder;
}

TEST(PackInstall, RightClickInstallWritesTheFilesTheSchemeAndEveryRoleThenUninstallTakesOnlyWhatItAdded) {
    RegDeleteTreeW(HKEY_CURRENT_USER, CURSORS_KEY);
    // A value of the user's that the pack has nothing to do with.
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, CURSORS_KEY, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    const DWORD size = 48;
    RegSetValueExW(key, L"CursorBaseSize", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&size), sizeof size);
    RegCloseKey(key);
    TempFolder temp;
    // A name with what an .inf reads as its own: quotes, '%', ';' and a
    // path separator, in Chinese.
    packs::ExportTheme theme{"蓝色 \"光标\" 100%; a\\b", {}};
    theme.cursors = {{OCR_NORMAL, "normal.cur", cur_bytes(1), false},
                     {OCR_WAIT, "wait.ani", ani_bytes(), true},
                     {OCR_HAND, "hand.cur", cur_bytes(2), false}};
    const auto zip = packs::windows_pack_archive(theme);
    ASSERT_TRUE(zip) << zip.failure().text;
    // Unpacked as Windows' own zip folders unpack it.
    const auto pack = packs::read_pack_archive(*zip, "pack");
    ASSERT_TRUE(pack);
    const fs::path unpacked = temp / "pack";
    fs::path inf;
    for (const packs::PackFile& file : (*pack).files) {
        const fs::path path = unpacked / platform::path_from_utf8(file.path);
        fs::create_directories(path.parent_path());
        write_file_bytes(path, file.bytes);
        if (path.filename() == "install.inf") inf = path;
    }
    ASSERT_FALSE(inf.empty());

    ASSERT_EQ(run_inf_section(L"DefaultInstall", inf), 0u);
    const std::string folder_name = packs::export_folder_name(theme.name);
    const fs::path installed = application_data() / "Cursors" / platform::path_from_utf8(folder_name);
    std::map<std::uint32_t, fs::path> paths;
    for (const packs::ExportCursor& cursor : theme.cursors) {
        paths[cursor.kind_id] = installed / packs::pack_file_name(cursor);
        EXPECT_EQ(file_bytes(paths[cursor.kind_id]), cursor.bytes) << packs::pack_file_name(cursor);
    }

    const std::wstring scheme_name = platform::win32::widen(theme.name);
    std::wstring expected_scheme;
    for (const std::uint32_t id : SCHEME_ROLE_ORDER) {
        if (id != SCHEME_ROLE_ORDER.front()) expected_scheme += L',';
        if (paths.contains(id)) expected_scheme += paths[id].wstring();
    }
    const auto scheme = value_of(SCHEMES_KEY, scheme_name);
    ASSERT_TRUE(scheme);
    EXPECT_EQ(scheme->text, expected_scheme);
    const auto chosen = value_of(CURSORS_KEY, L"");
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->text, scheme_name);
    const auto source = value_of(CURSORS_KEY, L"Scheme Source");
    ASSERT_TRUE(source);
    EXPECT_EQ(source->type, static_cast<DWORD>(REG_DWORD));
    EXPECT_EQ(source->number, 1u);
    for (const CursorKind& kind : CURSOR_KINDS) {
        const auto role = value_of(CURSORS_KEY, platform::win32::widen(std::string(kind.registry_value)));
        ASSERT_TRUE(role) << kind.registry_value;
        EXPECT_EQ(role->type, static_cast<DWORD>(REG_SZ)) << kind.registry_value;
        EXPECT_EQ(role->text, paths.contains(kind.id) ? paths[kind.id].wstring() : L"") << kind.registry_value;
    }

    ASSERT_EQ(run_inf_section(L"DefaultUninstall", inf), 0u);
    for (const auto& [id, path] : paths) EXPECT_FALSE(fs::exists(path)) << id;
    EXPECT_FALSE(value_of(SCHEMES_KEY, scheme_name));
    // The roles keep their values, as when a scheme is deleted in the mouse
    // settings; nothing else of the user's is touched.
    EXPECT_TRUE(value_of(CURSORS_KEY, L"Arrow"));
    EXPECT_TRUE(value_of(CURSORS_KEY, L"Scheme Source"));
    const auto kept = value_of(CURSORS_KEY, L"CursorBaseSize");
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->number, 48u);
    std::error_code ignored;
    fs::remove(installed, ignored);
    RegDeleteTreeW(HKEY_CURRENT_USER, CURSORS_KEY);
}

}  // namespace
}  // namespace quorvel::testing
