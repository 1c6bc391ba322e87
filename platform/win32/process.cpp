// Running a program through the command interpreter with a time limit.

#include "platform/native_platform.h"
#include "platform/win32/text.h"

#include <shellapi.h>

#include <memory>

namespace quorvel::platform {

using namespace win32;

namespace {

// Characters the interpreter acts on even inside double quotes (variables,
// the quote itself, line ends); every other character is literal there.
bool safe_inside_quotes(const std::string& text) {
    return text.find_first_of(std::string("\"%!\r\n\0", 7)) == std::string::npos;
}

std::wstring interpreter_path() {
    wchar_t folder[MAX_PATH] = {};
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    return std::wstring(folder, length) + L"\\cmd.exe";
}

class Handle {
public:
    explicit Handle(HANDLE handle) : handle_(handle) {}
    ~Handle() {
        if (handle_) CloseHandle(handle_);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE get() const { return handle_; }

private:
    HANDLE handle_;
};

}  // namespace

Result<int> NativePlatform::run_command(const std::string& program, const std::vector<std::string>& arguments,
                                       std::chrono::milliseconds limit) {
    // Each word is quoted whole, and words that could still change what the
    // interpreter does are refused rather than escaped.
    if (!safe_inside_quotes(program)) return error_for(ERROR_INVALID_PARAMETER);
    std::wstring words = L"\"" + widen(program) + L"\"";
    for (const auto& argument : arguments) {
        if (!safe_inside_quotes(argument)) return error_for(ERROR_INVALID_PARAMETER);
        words += L" \"" + widen(argument) + L"\"";
    }
    // /s: the interpreter strips exactly the outer quotes and runs the rest.
    std::wstring command = L"cmd.exe /d /v:off /s /c \"" + words + L"\"";

    // The job holds the interpreter and everything it starts, so a passed
    // limit ends all of it, not only the interpreter.
    Handle job(CreateJobObjectW(nullptr, nullptr));
    if (!job.get()) return error_for(GetLastError());
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    SetInformationJobObject(job.get(), JobObjectExtendedLimitInformation, &limits, sizeof(limits));

    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION started{};
    const std::wstring interpreter = interpreter_path();
    if (!CreateProcessW(interpreter.c_str(), command.data(), nullptr, nullptr, FALSE,
                        CREATE_SUSPENDED | CREATE_NO_WINDOW, nullptr, nullptr, &startup, &started)) {
        return error_for(GetLastError());
    }
    Handle process(started.hProcess);
    Handle thread(started.hThread);
    if (!AssignProcessToJobObject(job.get(), process.get())) {
        const DWORD code = GetLastError();
        TerminateProcess(process.get(), 1);
        return error_for(code);
    }
    ResumeThread(thread.get());

    const DWORD waited = WaitForSingleObject(process.get(), static_cast<DWORD>(limit.count()));
    if (waited != WAIT_OBJECT_0) {
        const DWORD code = waited == WAIT_TIMEOUT ? WAIT_TIMEOUT : GetLastError();
        TerminateJobObject(job.get(), 1);
        WaitForSingleObject(process.get(), INFINITE);
        return error_for(code);
    }
    DWORD status = 0;
    GetExitCodeProcess(process.get(), &status);
    return static_cast<int>(status);
}

std::vector<std::string> process_arguments() {
    // Split as the C runtime splits it for main, but from the wide command
    // line, so no argument loses characters outside the ANSI code page.
    int count = 0;
    const std::unique_ptr<LPWSTR, decltype(&LocalFree)> words(CommandLineToArgvW(GetCommandLineW(), &count), LocalFree);
    std::vector<std::string> arguments;
    for (int i = 0; words && i < count; ++i) arguments.push_back(narrow(words.get()[i]));
    return arguments;
}

}  // namespace quorvel::platform
