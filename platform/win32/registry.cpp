// The registry keys of the cursor settings under HKEY_CURRENT_USER: the
// cursor scheme, the named schemes, and the scheme kept from before the
// program's first one.

#include "platform/native_platform.h"
#include "platform/win32/text.h"

#include <cstring>
#include <cwchar>
#include <vector>

namespace quorvel::platform {

using namespace win32;

namespace {

constexpr const wchar_t* CURSOR_SCHEME = L"Control Panel\\Cursors";
constexpr const wchar_t* NAMED_SCHEMES = L"Control Panel\\Cursors\\Schemes";
constexpr const wchar_t* PROGRAM_KEY = L"Software\\Quorvel";
constexpr const wchar_t* ORIGINAL_SCHEME = L"Software\\Quorvel\\Original cursor scheme";
// Enough to read, write and delete values. Handles opened with it cannot list or create subkeys.
constexpr REGSAM ACCESS = KEY_QUERY_VALUE | KEY_SET_VALUE;

// Registry functions return their Win32 code instead of leaving it for GetLastError, so the status
// itself is converted.
Error error_of(LSTATUS status) { return error_for(static_cast<DWORD>(status)); }

// Owns one open key and closes it on destruction. It cannot be copied, since two owners would
// close the same handle twice. Names and text are UTF-8 outside and UTF-16 in the registry.
class Win32Key final : public RegistryKey {
public:
    explicit Win32Key(HKEY key) : key_(key) {}
    ~Win32Key() override { RegCloseKey(key_); }
    Win32Key(const Win32Key&) = delete;
    Win32Key& operator=(const Win32Key&) = delete;

    // Creates the value or overwrites it, type included. Any type other than dword is written from
    // `text`, and `number` is then ignored.
    std::optional<Error> set_value(const std::string& name, const RegistryValue& value) override {
        LSTATUS status = ERROR_SUCCESS;
        if (value.type == RegistryValue::Type::dword) {
            const DWORD number = value.number;
            status = RegSetValueExW(key_, widen(name).c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number),
                                    sizeof(number));
        } else {
            const std::wstring data = widen(value.text);
            // String data is counted in bytes and includes the terminator.
            const auto size = static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t));
            const DWORD type = value.type == RegistryValue::Type::expand_string ? REG_EXPAND_SZ : REG_SZ;
            status = RegSetValueExW(key_, widen(name).c_str(), 0, type, reinterpret_cast<const BYTE*>(data.c_str()),
                                    size);
        }
        if (status != ERROR_SUCCESS) return error_of(status);
        return std::nullopt;
    }

    // Has three outcomes: an error, success with an empty optional when the value does not exist,
    // or the value itself. Types other than REG_DWORD, REG_SZ and REG_EXPAND_SZ are refused, so a
    // caller is not handed data it would misread.
    Result<std::optional<RegistryValue>> value(const std::string& name) override {
        const std::wstring wide_name = widen(name);
        DWORD type = REG_NONE;
        DWORD size = 0;
        std::vector<BYTE> data;
        LSTATUS status = ERROR_MORE_DATA;
        // The value may grow between the two calls: ask again until it fits.
        while (status == ERROR_MORE_DATA) {
            // With no buffer this call succeeds and only reports the size in bytes.
            // ERROR_MORE_DATA can therefore come only from the second call, which is what repeats
            // the loop.
            status = RegQueryValueExW(key_, wide_name.c_str(), nullptr, &type, nullptr, &size);
            if (status != ERROR_SUCCESS) break;
            data.assign(size, 0);
            status = RegQueryValueExW(key_, wide_name.c_str(), nullptr, &type, data.data(), &size);
        }
        if (status == ERROR_FILE_NOT_FOUND) return std::optional<RegistryValue>();
        if (status != ERROR_SUCCESS) return error_of(status);
        // The value may also have shrunk between the calls; `size` now holds the bytes really
        // read.
        data.resize(size);
        if (type == REG_DWORD) {
            // The registry does not enforce that a REG_DWORD is four bytes long, so the size is
            // checked before copying.
            if (data.size() != sizeof(DWORD)) return error_for(ERROR_INVALID_DATA);
            DWORD number = 0;
            std::memcpy(&number, data.data(), sizeof(number));
            return std::optional(RegistryValue{RegistryValue::Type::dword, {}, number});
        }
        if (type != REG_SZ && type != REG_EXPAND_SZ) return error_for(ERROR_UNSUPPORTED_TYPE);
        // Stored text need not end in a terminator, and may hold several.
        std::wstring text(data.size() / sizeof(wchar_t), L'\0');
        std::memcpy(text.data(), data.data(), text.size() * sizeof(wchar_t));
        // Cuts at the first terminator. Eight bytes holding "ab" and two terminators make four
        // characters, and two remain. With no terminator stored, c_str() supplies one at the end.
        text.resize(std::wcslen(text.c_str()));
        return std::optional(RegistryValue{
            type == REG_EXPAND_SZ ? RegistryValue::Type::expand_string : RegistryValue::Type::string, narrow(text), 0});
    }

    // A value that is already missing counts as deleted, so the call can be repeated.
    std::optional<Error> delete_value(const std::string& name) override {
        const LSTATUS status = RegDeleteValueW(key_, widen(name).c_str());
        if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND) return error_of(status);
        return std::nullopt;
    }

private:
    HKEY key_;
};

// Turns the outcome of an open or create call into an owned key. `key` is used only on success,
// and from then on the Win32Key closes it.
Result<std::unique_ptr<RegistryKey>> opened(LSTATUS status, HKEY key) {
    if (status != ERROR_SUCCESS) return error_of(status);
    return std::unique_ptr<RegistryKey>(std::make_unique<Win32Key>(key));
}

// Opens the key if it exists, otherwise creates it along with any missing parents, so a missing
// key is not an error here.
Result<std::unique_ptr<RegistryKey>> created(const wchar_t* path) {
    HKEY key = nullptr;
    const LSTATUS status = RegCreateKeyExW(HKEY_CURRENT_USER, path, 0, nullptr, 0, ACCESS, nullptr, &key, nullptr);
    return opened(status, key);
}

}  // namespace

// Only opens: a missing cursor scheme key is reported as an error, not created.
Result<std::unique_ptr<RegistryKey>> NativePlatform::open_cursor_scheme() {
    HKEY key = nullptr;
    const LSTATUS status = RegOpenKeyExW(HKEY_CURRENT_USER, CURSOR_SCHEME, 0, ACCESS, &key);
    return opened(status, key);
}

Result<std::unique_ptr<RegistryKey>> NativePlatform::open_named_schemes() { return created(NAMED_SCHEMES); }

// Without `create`, a missing key is a success holding a null pointer, so callers must test the
// pointer as well as the result. This tells "nothing was kept" apart from a failure to open.
Result<std::unique_ptr<RegistryKey>> NativePlatform::open_original_scheme(bool create) {
    if (create) return created(ORIGINAL_SCHEME);
    HKEY key = nullptr;
    const LSTATUS status = RegOpenKeyExW(HKEY_CURRENT_USER, ORIGINAL_SCHEME, 0, ACCESS, &key);
    if (status == ERROR_FILE_NOT_FOUND) return std::unique_ptr<RegistryKey>();
    return opened(status, key);
}

// Deletes the kept scheme first and its parent second, because RegDeleteKeyW refuses a key that
// still has subkeys. A scheme that is already gone is not an error, and the parent is still looked
// at.
std::optional<Error> NativePlatform::delete_original_scheme() {
    LSTATUS status = RegDeleteKeyW(HKEY_CURRENT_USER, ORIGINAL_SCHEME);
    if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND) return error_of(status);
    // The program's own key goes too once nothing is left in it.
    HKEY program = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, PROGRAM_KEY, 0, KEY_QUERY_VALUE, &program) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    // Starting at 1 means the key counts as in use until the query says otherwise.
    DWORD subkeys = 1, values = 1;
    status = RegQueryInfoKeyW(program, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, &values, nullptr,
                              nullptr, nullptr, nullptr);
    RegCloseKey(program);
    // The result is ignored: the scheme itself is gone by now, and an empty key left behind does
    // not make the call fail.
    if (status == ERROR_SUCCESS && subkeys == 0 && values == 0) RegDeleteKeyW(HKEY_CURRENT_USER, PROGRAM_KEY);
    return std::nullopt;
}

}  // namespace quorvel::platform
