#include "platform/win32/leftovers.h"

#include "platform/files.h"
#include "platform/win32/text.h"

#include <random>
#include <string>

namespace quorvel::platform {

namespace win32 {

namespace {

bool marked(DWORD attributes) {
    return (attributes & LEFTOVER_MARK) == LEFTOVER_MARK &&
           !(attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT));
}

}  // namespace

bool unmark_leftover(HANDLE file) {
    FILE_BASIC_INFO basic{};  // times of zero stay as they are
    basic.FileAttributes = FILE_ATTRIBUTE_NORMAL;
    return SetFileInformationByHandle(file, FileBasicInfo, &basic, sizeof(basic));
}

void remove_leftovers(const std::filesystem::path& folder, std::wstring_view prefix) {
    WIN32_FIND_DATAW found{};
    const std::wstring pattern = (folder / (std::wstring(prefix) + L"*")).wstring();
    HANDLE search = FindFirstFileW(pattern.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        if (!std::wstring_view(found.cFileName).starts_with(prefix) || !marked(found.dwFileAttributes)) continue;
        // Opened with no sharing: a file its owner still holds refuses, and
        // what was looked at is what gets deleted.
        HANDLE file = CreateFileW((folder / found.cFileName).c_str(), DELETE | FILE_READ_ATTRIBUTES, 0, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        if (file == INVALID_HANDLE_VALUE) continue;
        BY_HANDLE_FILE_INFORMATION information{};
        if (GetFileInformationByHandle(file, &information) && marked(information.dwFileAttributes)) {
            FILE_DISPOSITION_INFO disposition{TRUE};
            SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof(disposition));
        }
        CloseHandle(file);
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

}  // namespace win32

void ScratchFile::remove() noexcept {
    if (hold_ == -1) return;
    CloseHandle(reinterpret_cast<HANDLE>(hold_));
    DeleteFileW(path_.c_str());
    hold_ = -1;
}

Result<ScratchFile> ScratchFile::create(const std::filesystem::path& folder, std::string_view suffix) {
    static std::mt19937_64 generator{std::random_device{}()};
    for (int attempt = 0; attempt < 100; ++attempt) {
        const auto name = std::string(SCRATCH_PREFIX) + std::to_string(generator() % 1000000000000ULL) + std::string(suffix);
        const auto path = folder / std::filesystem::path(win32::widen(name));
        // The hold shares reading and writing, as the engine and the image
        // library open the file by name while it is held, but not deleting.
        // It must ask for data access: a handle with attribute access only
        // takes no part in sharing, so it would hold nothing.
        HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, CREATE_NEW,
                                  win32::LEFTOVER_MARK, nullptr);
        if (file != INVALID_HANDLE_VALUE) return ScratchFile(path, reinterpret_cast<std::intptr_t>(file));
        if (GetLastError() != ERROR_FILE_EXISTS) return win32::error_for(GetLastError());
    }
    return win32::error_for(ERROR_FILE_EXISTS);
}

void remove_stale_scratch_files(const std::filesystem::path& folder) {
    win32::remove_leftovers(folder, win32::widen(std::string(SCRATCH_PREFIX)));
}

}  // namespace quorvel::platform
