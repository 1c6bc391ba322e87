// The user's cursor scheme: HKEY_CURRENT_USER\Control Panel\Cursors.

#include "platform/native_platform.h"
#include "platform/win32_text.h"

namespace quorvel::platform {

using namespace win32;

namespace {

class CursorSchemeKey final : public RegistryKey {
public:
    explicit CursorSchemeKey(HKEY key) : key_(key) {}
    ~CursorSchemeKey() override { RegCloseKey(key_); }
    CursorSchemeKey(const CursorSchemeKey&) = delete;
    CursorSchemeKey& operator=(const CursorSchemeKey&) = delete;

    std::optional<Error> set_string(const std::string& name, const std::string& value) override {
        const std::wstring data = widen(value);
        // REG_SZ data is counted in bytes and includes the terminator.
        const auto size = static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t));
        const LSTATUS status = RegSetValueExW(key_, widen(name).c_str(), 0, REG_SZ,
                                              reinterpret_cast<const BYTE*>(data.c_str()), size);
        if (status != ERROR_SUCCESS) return error_for(static_cast<DWORD>(status));
        return std::nullopt;
    }

private:
    HKEY key_;
};

}  // namespace

Result<std::unique_ptr<RegistryKey>> NativePlatform::open_cursor_scheme() {
    HKEY key = nullptr;
    const LSTATUS status = RegOpenKeyExW(HKEY_CURRENT_USER, L"Control Panel\\Cursors", 0, KEY_SET_VALUE, &key);
    if (status != ERROR_SUCCESS) return error_for(static_cast<DWORD>(status));
    return std::unique_ptr<RegistryKey>(std::make_unique<CursorSchemeKey>(key));
}

}  // namespace quorvel::platform
