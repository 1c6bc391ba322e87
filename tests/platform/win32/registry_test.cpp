// The Win32 registry keys of the cursor settings against the real registry,
// under Wine: typed values read back as the system stores them.

#include "platform/platform.h"

#include <gtest/gtest.h>

#include <windows.h>

using namespace quorvel::platform;
using Type = RegistryValue::Type;

namespace {

// Checks the platform layer's registry keys by writing through them and reading back, with direct
// Win32 calls on the other side where the stored form matters. Both tests work in the real hive of
// the current user, so they begin by deleting the trees they use; leftovers of an earlier run
// would otherwise decide the result. The first follows typed values on one key, the second the
// making and removal of whole keys.
constexpr const wchar_t* SCHEME_KEY = L"Control Panel\\Cursors";

// Stores bytes as given under the name Raw, past set_value, so a test can plant data that
// set_value might not write. The size is in bytes, not characters. A failed ASSERT here leaves
// only this helper; the calling test goes on.
void set_raw(DWORD type, const void* data, DWORD size) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, SCHEME_KEY, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueExW(key, L"Raw", 0, type, static_cast<const BYTE*>(data), size);
    RegCloseKey(key);
}

}  // namespace

TEST(Win32RegistryValues, EachTypeIsWrittenAndReadBackAndOthersAreRefused) {
    RegDeleteTreeW(HKEY_CURRENT_USER, SCHEME_KEY);
    // Besides storing a value, this makes the key that was just deleted, so it exists before
    // open_cursor_scheme is called.
    set_raw(REG_SZ, L"", sizeof(wchar_t));
    auto key = native().open_cursor_scheme();
    ASSERT_TRUE(key) << key.error().code;
    // 4294967295 is the largest 32-bit number, so a pass through a signed type would show.
    const std::pair<std::string, RegistryValue> values[] = {
        {"", {Type::string, "霓虹", 0}},
        {"Scheme Source", {Type::dword, {}, 4294967295u}},
        {"Arrow", {Type::expand_string, "%SystemRoot%\\cursors\\aero_arrow.cur", 0}},
        {"Hand", {Type::string, "", 0}},
    };
    // set_value returns an error or nothing, so false means success. All values are written before
    // the first is read, which would reveal one overwriting another.
    for (const auto& [name, value] : values) ASSERT_FALSE((*key)->set_value(name, value)) << name;
    for (const auto& [name, value] : values) {
        const auto read = (*key)->value(name);
        ASSERT_TRUE(read) << name;
        EXPECT_EQ(*read, std::optional(value)) << name;
    }
    wchar_t text[64] = {};
    DWORD size = sizeof(text);
    // RRF_NOEXPAND returns the stored text; without it the system would put the Windows folder in
    // place of %SystemRoot%.
    ASSERT_EQ(RegGetValueW(HKEY_CURRENT_USER, SCHEME_KEY, L"Arrow", RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND, nullptr, text,
                           &size),
              ERROR_SUCCESS);
    EXPECT_EQ(std::wstring(text), L"%SystemRoot%\\cursors\\aero_arrow.cur");

    // The outer dereference takes the successful result, the inner nullopt says that no such value
    // exists: absence is not an error.
    EXPECT_EQ(*(*key)->value("Absent"), std::nullopt);
    ASSERT_FALSE((*key)->delete_value("Hand"));
    // Deleting a value that is already gone succeeds too.
    ASSERT_FALSE((*key)->delete_value("Hand"));
    EXPECT_EQ(*(*key)->value("Hand"), std::nullopt);

    // Text stored without its terminator reads whole; a list of texts does not pass for one.
    set_raw(REG_SZ, L"abc", 3 * sizeof(wchar_t));
    EXPECT_EQ(*(*key)->value("Raw"), std::optional(RegistryValue{Type::string, "abc", 0}));
    // Five characters: a, null, b, null and the literal's own closing null, which together end the
    // list properly.
    set_raw(REG_MULTI_SZ, L"a\0b\0", 5 * sizeof(wchar_t));
    EXPECT_EQ((*key)->value("Raw").error().code, ERROR_UNSUPPORTED_TYPE);
}

TEST(Win32RegistryValues, TheSchemesKeyIsMadeAndTheKeptSchemeComesAndGoesWithTheProgramsKey) {
    RegDeleteTreeW(HKEY_CURRENT_USER, L"Control Panel\\Cursors\\Schemes");
    RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Quorvel");
    {
        auto schemes = native().open_named_schemes();
        ASSERT_TRUE(schemes) << schemes.error().code;
        ASSERT_FALSE((*schemes)->set_value("neon", {Type::expand_string, "a,,b", 0}));
    }
    const auto none = native().open_original_scheme(false);
    ASSERT_TRUE(none);
    // The call succeeds but holds a null key, since false asks it not to make one.
    EXPECT_FALSE(*none);
    {
        auto kept = native().open_original_scheme(true);
        ASSERT_TRUE(kept && *kept);
        ASSERT_FALSE((*kept)->set_string("Arrow", "C:\\a.cur"));
    }
    auto kept = native().open_original_scheme(false);
    ASSERT_TRUE(kept && *kept);
    EXPECT_EQ(*(*kept)->value("Arrow"), std::optional(RegistryValue{Type::string, "C:\\a.cur", 0}));
    // Lets go of the open key first: Windows keeps a deleted key until its last handle is closed.
    kept = std::unique_ptr<RegistryKey>();
    ASSERT_FALSE(native().delete_original_scheme());
    HKEY program = nullptr;
    // The program's key itself must be gone, not just the scheme kept beneath it.
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Quorvel", 0, KEY_READ, &program), ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(native().delete_original_scheme());
}
