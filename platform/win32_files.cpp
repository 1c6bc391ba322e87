#include "platform/files.h"
#include "platform/win32_text.h"

#include <algorithm>
#include <random>
#include <string>

namespace quorvel::platform {

namespace {

Error last_error() { return win32::error_for(GetLastError()); }

std::optional<Error> write_all(HANDLE file, std::span<const std::uint8_t> bytes) {
    std::size_t offset = 0;
    while (offset < bytes.size()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - offset, 1u << 30));
        DWORD written = 0;
        if (!WriteFile(file, bytes.data() + offset, chunk, &written, nullptr)) return last_error();
        offset += written;
    }
    return std::nullopt;
}

// A device or a pipe under the target's name (such as "nul", which names the
// null device in every folder) would be written through or replaced.
// Following links: a link to a device is refused too. What cannot be opened
// is left to the steps after, which give their own errors.
std::optional<Error> refuse_non_file(const std::filesystem::path& target) {
    HANDLE file = CreateFileW(target.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return std::nullopt;
    const DWORD type = GetFileType(file);
    CloseHandle(file);
    switch (type) {
        case FILE_TYPE_DISK: return std::nullopt;
        case FILE_TYPE_CHAR: return Error{ERROR_INVALID_PARAMETER, "Is a device, not a file", false};
        case FILE_TYPE_PIPE: return Error{ERROR_INVALID_PARAMETER, "Is a named pipe, not a file", false};
        default: return Error{ERROR_INVALID_PARAMETER, "Is not a regular file", false};
    }
}

constexpr std::wstring_view PART_PREFIX = L"quorvel-";
constexpr std::wstring_view PART_SUFFIX = L".part";

// Deletes this program's part files left by a run that was killed while
// writing. A part that a writer still holds open (without shared delete)
// cannot be deleted, so only the stale ones go; links are left alone.
void remove_stale_parts(const std::filesystem::path& folder) {
    WIN32_FIND_DATAW found{};
    const std::wstring pattern = (folder / L"quorvel-*.part").wstring();
    HANDLE search = FindFirstFileW(pattern.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        const std::wstring_view name = found.cFileName;
        if (found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) continue;
        if (!name.starts_with(PART_PREFIX) || !name.ends_with(PART_SUFFIX)) continue;
        const auto digits = name.substr(PART_PREFIX.size(), name.size() - PART_PREFIX.size() - PART_SUFFIX.size());
        if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](wchar_t c) { return c >= L'0' && c <= L'9'; }))
            continue;
        DeleteFileW((folder / std::filesystem::path(name)).c_str());
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

// A new part file in `folder`, open for writing and shared with no one.
struct OpenPart {
    HANDLE file = INVALID_HANDLE_VALUE;
    std::filesystem::path path;
    std::optional<Error> error;
};

OpenPart create_part(const std::filesystem::path& folder) {
    static std::mt19937_64 generator{std::random_device{}()};
    for (int attempt = 0; attempt < 100; ++attempt) {
        const auto name = std::wstring(PART_PREFIX) + std::to_wstring(generator() % 1000000000000ULL) + std::wstring(PART_SUFFIX);
        const auto path = folder / std::filesystem::path(name);
        HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) return {file, path, std::nullopt};
        if (GetLastError() != ERROR_FILE_EXISTS) return {INVALID_HANDLE_VALUE, {}, last_error()};
    }
    return {INVALID_HANDLE_VALUE, {}, win32::error_for(ERROR_FILE_EXISTS)};
}

}  // namespace

Error error_from(const std::error_code& code) {
    Error error = win32::error_for(static_cast<DWORD>(code.value()));
    if (error.message.empty()) error.message = code.message();
    return error;
}

std::optional<Error> write_file_atomically(const std::filesystem::path& target,
                                           std::span<const std::uint8_t> bytes) {
    if (auto refused = refuse_non_file(target)) return refused;
    const DWORD attributes = GetFileAttributesW(target.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES &&
        (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY))) {
        return win32::error_for(ERROR_ACCESS_DENIED);
    }
    const auto folder = target.has_parent_path() ? target.parent_path() : std::filesystem::path(L".");
    remove_stale_parts(folder);
    // Held open from its creation to the end of the write, so no other run
    // takes it for a stale part.
    const OpenPart part = create_part(folder);
    if (part.error) return part.error;

    std::optional<Error> failure = write_all(part.file, bytes);
    if (!failure && !FlushFileBuffers(part.file)) failure = last_error();
    CloseHandle(part.file);
    if (!failure && !MoveFileExW(part.path.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        failure = last_error();
    if (failure) DeleteFileW(part.path.c_str());
    return failure;
}

std::optional<Error> probe_write(const std::filesystem::path& path, std::string_view content) {
    // FILE_FLAG_OPEN_REPARSE_POINT opens a symbolic link itself, never its target.
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE) return last_error();
    auto failure = write_all(file, {reinterpret_cast<const std::uint8_t*>(content.data()), content.size()});
    CloseHandle(file);
    if (!DeleteFileW(path.c_str()) && !failure) failure = last_error();
    return failure;
}

TempFileResult create_temp_file(const std::filesystem::path& folder, std::string_view suffix) {
    static std::mt19937_64 generator{std::random_device{}()};
    for (int attempt = 0; attempt < 100; ++attempt) {
        const auto name = "quorvel-" + std::to_string(generator() % 1000000000000ULL) + std::string(suffix);
        const auto path = folder / std::filesystem::path(win32::widen(name));
        HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            CloseHandle(file);
            return {path, std::nullopt};
        }
        if (GetLastError() != ERROR_FILE_EXISTS) return {{}, last_error()};
    }
    return {{}, win32::error_for(ERROR_FILE_EXISTS)};
}

}  // namespace quorvel::platform
