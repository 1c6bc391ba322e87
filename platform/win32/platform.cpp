/*
 * Finds the folders and environment values the program works with, opens a folder in Explorer, and
 * hands the run over to a new process. Lookups go straight to the system on each call and keep
 * nothing. A path lookup that fails gives an empty path instead of an error, so callers must check
 * for one. Text crosses between UTF-8 and UTF-16 through widen and narrow.
 */
#include "platform/native_platform.h"
#include "platform/win32/text.h"

#include <shlobj.h>

namespace quorvel::platform {

using namespace win32;

std::filesystem::path NativePlatform::executable_path() {
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        // A path that does not fit is cut and the returned length equals the buffer size, so only
        // a smaller length is complete. The buffer then grows from 260 to 520 to 1040 and so on. A
        // failure returns 0 and ends as an empty path.
        const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length < buffer.size()) {
            buffer.resize(length);
            return std::filesystem::path(buffer);
        }
        buffer.resize(buffer.size() * 2);
    }
}

std::filesystem::path NativePlatform::temp_dir() {
    wchar_t buffer[MAX_PATH + 2] = {};
    const DWORD length = GetTempPathW(MAX_PATH + 1, buffer);
    // GetTempPathW always ends in a backslash; the folder is named, and
    // shown, without it.
    auto dir = std::filesystem::path(std::wstring(buffer, length)).lexically_normal();
    while (!dir.has_filename() && dir.has_relative_path()) dir = dir.parent_path();
    return dir;
}

// GetTempPathW names the user's own folder (%LOCALAPPDATA%\\Temp).
bool NativePlatform::temp_dir_is_shared() { return false; }

std::filesystem::path NativePlatform::home_dir() {
    wchar_t* folder = nullptr;
    std::filesystem::path home;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_Profile, 0, nullptr, &folder))) home = folder;
    CoTaskMemFree(folder);
    return home;
}

std::vector<std::filesystem::path> NativePlatform::cursor_theme_folders() { return {}; }

std::filesystem::path NativePlatform::user_data_dir() {
    wchar_t* folder = nullptr;
    std::filesystem::path data;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_LocalAppData, 0, nullptr, &folder))) data = folder;
    CoTaskMemFree(folder);
    // An empty base stays empty: appending to it would give a relative path that lands in the
    // current directory.
    return data.empty() ? data : data / L"Quorvel";
}

std::optional<std::string> NativePlatform::environment_variable(const std::string& name) {
    const std::wstring wide_name = widen(name);
    const DWORD needed = GetEnvironmentVariableW(wide_name.c_str(), nullptr, 0);
    // The size counts the terminator, so a variable set to nothing needs 1 and comes back as an
    // empty string. Only 0 means there is no value.
    if (needed == 0) return std::nullopt;
    std::wstring value(needed, L'\0');
    const DWORD length = GetEnvironmentVariableW(wide_name.c_str(), value.data(), needed);
    value.resize(length);
    return narrow(value);
}

void NativePlatform::open_folder(const std::filesystem::path& folder) {
    // A Windows path cannot hold a double quote, so quoting it is enough.
    std::wstring command = L"explorer \"" + folder.wstring() + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    if (CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
        // Closing the handles does not end Explorer; it only gives up this process's references to
        // it.
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
}

// Returns only when the new process could not be started. The executable is passed separately, so
// the first of `arguments` becomes the new program's argv[0].
Error NativePlatform::replace_process(const std::filesystem::path& executable,
                                     const std::vector<std::string>& arguments) {
    // Windows has no exec: start the new run, then end this one at once.
    std::wstring command = command_line(arguments);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(executable.wstring().c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
        return error_for(GetLastError());
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    ExitProcess(0);
}

Platform& native() {
    static NativePlatform instance;
    return instance;
}

}  // namespace quorvel::platform
