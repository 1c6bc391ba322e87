#include "platform/platform.h"
#include "platform/win32_text.h"

#include <shlobj.h>

namespace quorvel::platform {

namespace {

using win32::narrow;
using win32::widen;

class Win32Platform final : public Platform {
public:
    std::filesystem::path executable_path() override {
        std::wstring buffer(MAX_PATH, L'\0');
        for (;;) {
            const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
            if (length < buffer.size()) {
                buffer.resize(length);
                return std::filesystem::path(buffer);
            }
            buffer.resize(buffer.size() * 2);
        }
    }

    std::filesystem::path temp_dir() override {
        wchar_t buffer[MAX_PATH + 2] = {};
        const DWORD length = GetTempPathW(MAX_PATH + 1, buffer);
        return std::filesystem::path(std::wstring(buffer, length)).lexically_normal();
    }

    std::filesystem::path home_dir() override {
        wchar_t* folder = nullptr;
        std::filesystem::path home;
        if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_Profile, 0, nullptr, &folder))) home = folder;
        CoTaskMemFree(folder);
        return home;
    }

    std::optional<std::string> environment_variable(const std::string& name) override {
        const std::wstring wide_name = widen(name);
        const DWORD needed = GetEnvironmentVariableW(wide_name.c_str(), nullptr, 0);
        if (needed == 0) return std::nullopt;
        std::wstring value(needed, L'\0');
        const DWORD length = GetEnvironmentVariableW(wide_name.c_str(), value.data(), needed);
        value.resize(length);
        return narrow(value);
    }

    void open_folder(const std::filesystem::path& folder) override {
        // A Windows path cannot hold a double quote, so quoting it is enough.
        std::wstring command = L"explorer \"" + folder.wstring() + L"\"";
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        PROCESS_INFORMATION process{};
        if (CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                           &process)) {
            CloseHandle(process.hThread);
            CloseHandle(process.hProcess);
        }
    }

    Error replace_process(const std::filesystem::path& executable,
                          const std::vector<std::string>& arguments) override {
        // Windows has no exec: start the new run, then end this one at once.
        std::wstring command;
        for (const auto& argument : arguments) {
            if (!command.empty()) command.push_back(L' ');
            command += win32::quote_argument(widen(argument));
        }
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        PROCESS_INFORMATION process{};
        if (!CreateProcessW(executable.wstring().c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                            nullptr, &startup, &process)) {
            return win32::error_for(GetLastError());
        }
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
        ExitProcess(0);
    }
};

}  // namespace

Platform& native() {
    static Win32Platform instance;
    return instance;
}

}  // namespace quorvel::platform
