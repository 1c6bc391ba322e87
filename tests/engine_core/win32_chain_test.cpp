// The engine's cursor operations down to the real Win32 calls, under Wine.

#include "engine/cursor_kinds.h"
#include "engine/cursor_scheme.h"
#include "engine/formats/cur_writer.h"
#include "engine/system_cursors.h"
#include "platform/files.h"
#include "tests/engine_core/engine_fixture.h"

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
    // Fourteen values, then the system's reason for the failed reload.
    EXPECT_EQ(streams.lines().size(), 16u);
    EXPECT_TRUE(streams.lines()[14].starts_with("重新加载系统光标失败: [错误码 ")) << streams.lines()[14];
    EXPECT_EQ(streams.lines().back(), "注册表设置成功，但系统通知失败");

    EXPECT_FALSE(restore_permanent_cursor());
    EXPECT_EQ(scheme_value(L"Arrow"), L"");
    EXPECT_EQ(streams.lines().back(), "注册表恢复成功，但系统通知失败");

    // SetSystemCursor is a stub that accepts everything; the reload fails.
    EXPECT_TRUE(set_system_cursor(cursor));
    EXPECT_FALSE(restore_system_cursor());
    // Each failed reload above said its reason before its summing-up line.
    EXPECT_EQ(streams.lines().size(), 32u);
}
