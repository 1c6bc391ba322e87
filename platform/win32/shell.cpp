// Shell facilities: elevation, shortcut (shell link) icons and the icon cache.

#include "platform/native_platform.h"
#include "platform/win32/text.h"

#include <shellapi.h>
#include <shlobj.h>
#include <shobjidl.h>

namespace quorvel::platform {

using namespace win32;

namespace {

// COM for the length of one call. A thread already running COM in the other
// apartment model keeps it: the shell link works in either.
class ComScope {
public:
    ComScope() : result_(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE)) {}
    ~ComScope() {
        if (SUCCEEDED(result_)) CoUninitialize();
    }
    ComScope(const ComScope&) = delete;
    ComScope& operator=(const ComScope&) = delete;
    HRESULT result() const { return result_ == RPC_E_CHANGED_MODE ? S_OK : result_; }

private:
    HRESULT result_;
};

// Holds one COM interface reference and releases it.
template <typename Interface>
class ComRef {
public:
    ComRef() = default;
    ~ComRef() {
        if (pointer_) pointer_->Release();
    }
    ComRef(const ComRef&) = delete;
    ComRef& operator=(const ComRef&) = delete;
    Interface* operator->() const { return pointer_; }
    void** out() { return reinterpret_cast<void**>(&pointer_); }

private:
    Interface* pointer_ = nullptr;
};

// Win32 failures wrapped in an HRESULT are reported with their own code, so
// access denied is recognised as such.
Error hresult_error(HRESULT result) {
    if (HRESULT_FACILITY(result) == FACILITY_WIN32) return error_for(HRESULT_CODE(result));
    return error_for(static_cast<DWORD>(result));
}

HRESULT create_shell_link(ComRef<IShellLinkW>& link) {
    return CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, link.out());
}

}  // namespace

bool NativePlatform::is_elevated() { return IsUserAnAdmin() != FALSE; }

std::optional<Error> NativePlatform::start_elevated(const std::filesystem::path& executable,
                                                   const std::vector<std::string>& arguments) {
    // Every argument is quoted, so none can split into several or smuggle in
    // options of its own when the elevated run parses its command line.
    const std::wstring parameters = command_line(arguments);
    ComScope com;
    SetLastError(0);
    const auto result = reinterpret_cast<INT_PTR>(
        ShellExecuteW(nullptr, L"runas", executable.c_str(), parameters.c_str(), nullptr, SW_SHOWNORMAL));
    if (result > 32) return std::nullopt;
    const DWORD code = GetLastError();
    return error_for(code ? code : static_cast<DWORD>(result));
}

bool NativePlatform::has_shell_icon_cache() { return true; }

std::optional<Error> NativePlatform::shortcut_facility() {
    ComScope com;
    if (FAILED(com.result())) return hresult_error(com.result());
    ComRef<IShellLinkW> link;
    const HRESULT created = create_shell_link(link);
    if (FAILED(created)) return hresult_error(created);
    return std::nullopt;
}

std::optional<Error> NativePlatform::set_shortcut_icon(const std::filesystem::path& shortcut,
                                                      const std::filesystem::path& icon, int icon_index) {
    ComScope com;
    if (FAILED(com.result())) return hresult_error(com.result());
    ComRef<IShellLinkW> link;
    ComRef<IPersistFile> file;
    HRESULT result = create_shell_link(link);
    if (SUCCEEDED(result)) result = link->QueryInterface(IID_IPersistFile, file.out());
    if (SUCCEEDED(result)) result = file->Load(shortcut.c_str(), STGM_READWRITE);
    // The shell resolves the location with backslashes only.
    const std::wstring location = std::filesystem::path(icon).make_preferred().native();
    if (SUCCEEDED(result)) result = link->SetIconLocation(location.c_str(), icon_index);
    if (SUCCEEDED(result)) result = file->Save(shortcut.c_str(), TRUE);
    if (FAILED(result)) return hresult_error(result);
    return std::nullopt;
}

}  // namespace quorvel::platform
