// The engine's cursor operations down to the real Win32 calls, under Wine.

#include "engine/cursor_kinds.h"
#include "engine/cursor_scheme.h"
#include "formats/cur_writer.h"
#include "engine/named_scheme.h"
#include "engine/system_cursors.h"
#include "platform/files.h"
#include "tests/engine_core/engine_fixture.h"

#include <cstring>
#include <map>
#include <set>
#include <windows.h>

using namespace quorvel;
using Lines = std::vector<std::string>;

namespace {

std::wstring scheme_value(const wchar_t* name) {
    wchar_t value[512] = {};
    DWORD size = sizeof(value);
    RegGetValueW(HKEY_CURRENT_USER, L"Control Panel\\Cursors", name, RRF_RT_REG_SZ, nullptr, value, &size);
    return value;
}

}  // namespace

TEST(Win32EngineChain, WineStoresTheSchemeButItsReloadFailsSoTheResultIsFalse) {
    quorvel::testing::TempFolder folder;
    const auto cursor = folder / "arrow.cur";
    ASSERT_FALSE(platform::write_file_atomically(cursor, encode_cur(RgbaImage(32, 32, {9, 9, 9, 255}), 1, 1).bytes));
    HKEY key = nullptr;
    // A new Wine prefix has no scheme key.
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, L"Control Panel\\Cursors", 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                              &key, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(key);

    quorvel::testing::CapturedStreams streams;
    EXPECT_FALSE(set_permanent_cursor(cursor));
    EXPECT_EQ(scheme_value(L"Arrow"), cursor.wstring());
    EXPECT_EQ(scheme_value(L"No"), cursor.wstring());
    // Seventeen values, then the system's reason for the failed reload.
    EXPECT_EQ(streams.lines().size(), 19u);
    EXPECT_TRUE(streams.lines()[17].starts_with("重新加载系统光标失败: [错误码 ")) << streams.lines()[17];
    EXPECT_EQ(streams.lines().back(), "注册表设置成功，但系统通知失败");

    EXPECT_FALSE(restore_permanent_cursor());
    EXPECT_EQ(scheme_value(L"Arrow"), L"");
    EXPECT_EQ(streams.lines().back(), "注册表恢复成功，但系统通知失败");

    // SetSystemCursor is a stub that accepts everything; the reload fails.
    EXPECT_TRUE(set_system_cursor(cursor));
    EXPECT_FALSE(restore_system_cursor());
    // Each failed reload above said its reason before its summing-up line.
    EXPECT_EQ(streams.lines().size(), 38u);
}

namespace {

struct Read {
    DWORD type = REG_NONE;
    std::wstring text;
    DWORD number = 0;
    friend bool operator==(const Read&, const Read&) = default;
};

// A value as the system's own registry functions read it, unexpanded.
Read read_value(const wchar_t* key, const wchar_t* name) {
    Read read;
    BYTE data[4096] = {};
    DWORD size = sizeof(data);
    if (RegGetValueW(HKEY_CURRENT_USER, key, name, RRF_RT_ANY | RRF_NOEXPAND, &read.type, data, &size) !=
        ERROR_SUCCESS) {
        return {};
    }
    if (read.type == REG_DWORD) {
        std::memcpy(&read.number, data, sizeof(DWORD));
    } else {
        read.text = reinterpret_cast<const wchar_t*>(data);
    }
    return read;
}

void write_value(const wchar_t* name, DWORD type, const std::wstring& text, DWORD number = 0) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, L"Control Panel\\Cursors", 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                              &key, nullptr),
              ERROR_SUCCESS);
    if (type == REG_DWORD) {
        RegSetValueExW(key, name, 0, type, reinterpret_cast<const BYTE*>(&number), sizeof(number));
    } else {
        RegSetValueExW(key, name, 0, type, reinterpret_cast<const BYTE*>(text.c_str()),
                       static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
    }
    RegCloseKey(key);
}

}  // namespace

TEST(Win32EngineChain, ANamedSchemeIsWrittenAsTheSystemsMouseSettingsWriteOneAndTheWayBackUndoesIt) {
    quorvel::testing::TempFolder folder;
    const auto cursor = folder / "光标.cur";
    ASSERT_FALSE(platform::write_file_atomically(cursor, encode_cur(RgbaImage(32, 32, {9, 9, 9, 255}), 1, 1).bytes));
    constexpr const wchar_t* CURSORS = L"Control Panel\\Cursors";
    RegDeleteTreeW(HKEY_CURRENT_USER, CURSORS);
    RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Quorvel");
    // The user's scheme as the system's mouse settings leave it.
    write_value(L"", REG_SZ, L"Windows Aero");
    write_value(L"Scheme Source", REG_DWORD, {}, 2);
    write_value(L"Arrow", REG_EXPAND_SZ, L"%SystemRoot%\\cursors\\aero_arrow.cur");
    std::map<std::wstring, Read> before;
    for (const CursorKind& kind : CURSOR_KINDS) {
        const std::wstring name(kind.registry_value.begin(), kind.registry_value.end());
        before[name] = read_value(CURSORS, name.c_str());
    }

    quorvel::testing::CapturedStreams streams;
    ASSERT_TRUE(keep_original_cursor_scheme());
    std::set<std::uint32_t> applied;
    for (const std::uint32_t id : {OCR_NORMAL, OCR_HAND, OCR_PIN, OCR_PERSON}) {
        // Wine's reload fails, so each write ends false, the values written.
        EXPECT_FALSE(set_permanent_cursor(cursor, id));
        applied.insert(id);
    }
    EXPECT_FALSE(save_named_scheme("霓虹", applied));
    EXPECT_EQ(streams.lines().back(), "注册表设置成功，但系统通知失败");

    const std::wstring path = cursor.wstring();
    for (const CursorKind& kind : CURSOR_KINDS) {
        const std::wstring name(kind.registry_value.begin(), kind.registry_value.end());
        const Read expected = applied.contains(kind.id) ? Read{REG_SZ, path, 0} : before[name];
        EXPECT_EQ(read_value(CURSORS, name.c_str()), expected) << kind.registry_value;
    }
    EXPECT_EQ(read_value(L"Control Panel\\Cursors\\Schemes", L"霓虹"),
              (Read{REG_EXPAND_SZ, path + L",,,,,,,,,,,,,," + path + L"," + path + L"," + path, 0}));
    EXPECT_EQ(read_value(CURSORS, L""), (Read{REG_SZ, L"霓虹", 0}));
    EXPECT_EQ(read_value(CURSORS, L"Scheme Source"), (Read{REG_DWORD, {}, 1}));

    EXPECT_FALSE(restore_original_cursor_scheme());  // the reload again
    for (const auto& [name, value] : before) EXPECT_EQ(read_value(CURSORS, name.c_str()), value);
    EXPECT_EQ(read_value(CURSORS, L"Arrow"), (Read{REG_EXPAND_SZ, L"%SystemRoot%\\cursors\\aero_arrow.cur", 0}));
    EXPECT_EQ(read_value(CURSORS, L""), (Read{REG_SZ, L"Windows Aero", 0}));
    EXPECT_EQ(read_value(CURSORS, L"Scheme Source"), (Read{REG_DWORD, {}, 2}));
    HKEY program = nullptr;
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Quorvel", 0, KEY_READ, &program), ERROR_FILE_NOT_FOUND);

    // Nothing kept now: the system's default scheme.
    EXPECT_FALSE(restore_original_cursor_scheme());
    EXPECT_EQ(read_value(CURSORS, L""), (Read{REG_SZ, L"Windows Default", 0}));
    EXPECT_EQ(read_value(CURSORS, L"Arrow"), (Read{REG_SZ, L"", 0}));
    EXPECT_EQ(read_value(CURSORS, L"Scheme Source"), (Read{REG_DWORD, {}, 2}));
}
