#include "platform/files.h"
#include "platform/win32/leftovers.h"
#include "platform/win32/text.h"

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

constexpr std::wstring_view PART_SUFFIX = L".part";

// A new part file in `folder`, open for writing, shared with no one and
// marked as this program's until it is whole.
struct OpenPart {
    HANDLE file = INVALID_HANDLE_VALUE;
    std::filesystem::path path;
    std::optional<Error> error;
};

OpenPart create_part(const std::filesystem::path& folder) {
    static std::mt19937_64 generator{std::random_device{}()};
    for (int attempt = 0; attempt < 100; ++attempt) {
        const auto name = win32::widen(std::string(PART_PREFIX)) + std::to_wstring(generator() % 1000000000000ULL) +
                          std::wstring(PART_SUFFIX);
        const auto path = folder / std::filesystem::path(name);
        HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, win32::LEFTOVER_MARK, nullptr);
        if (file != INVALID_HANDLE_VALUE) return {file, path, std::nullopt};
        if (GetLastError() != ERROR_FILE_EXISTS) return {INVALID_HANDLE_VALUE, {}, last_error()};
    }
    return {INVALID_HANDLE_VALUE, {}, win32::error_for(ERROR_FILE_EXISTS)};
}

std::optional<Error> write_whole_file(const std::filesystem::path& target, std::span<const std::uint8_t> bytes,
                                      bool tidy_folder) {
    if (auto refused = refuse_non_file(target)) return refused;
    const DWORD attributes = GetFileAttributesW(target.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES &&
        (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY))) {
        return win32::error_for(ERROR_ACCESS_DENIED);
    }
    const auto folder = target.has_parent_path() ? target.parent_path() : std::filesystem::path(L".");
    if (tidy_folder) win32::remove_leftovers(folder, win32::widen(std::string(PART_PREFIX)));
    // Held open from its creation to the end of the write, and unmarked
    // before it is let go, so no other run takes it for a stale part.
    const OpenPart part = create_part(folder);
    if (part.error) return part.error;

    std::optional<Error> failure = write_all(part.file, bytes);
    if (!failure && !FlushFileBuffers(part.file)) failure = last_error();
    if (!failure && !win32::unmark_leftover(part.file)) failure = last_error();
    CloseHandle(part.file);
    if (!failure && !MoveFileExW(part.path.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        failure = last_error();
    if (failure) DeleteFileW(part.path.c_str());
    return failure;
}

}  // namespace

Error error_from(const std::error_code& code) {
    Error error = win32::error_for(static_cast<DWORD>(code.value()));
    if (error.message.empty()) error.message = code.message();
    return error;
}

std::optional<Error> write_file_atomically(const std::filesystem::path& target,
                                           std::span<const std::uint8_t> bytes) {
    return write_whole_file(target, bytes, true);
}

std::optional<Error> write_file_atomically_leaving_folder_alone(const std::filesystem::path& target,
                                                                std::span<const std::uint8_t> bytes) {
    return write_whole_file(target, bytes, false);
}

std::optional<Error> ScratchFile::fill(std::span<const std::uint8_t> bytes) const {
    // By name: the hold only reads, so that the engine and the image library
    // may open the file while it is held. Opened as it is, not re-created:
    // the file is hidden and system, which re-creating it without those
    // attributes would be refused for.
    HANDLE file = CreateFileW(path_.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE) return last_error();
    auto failure = write_all(file, bytes);
    if (!failure && !SetEndOfFile(file)) failure = last_error();
    CloseHandle(file);
    return failure;
}

std::optional<Error> check_own_folder(const std::filesystem::path& folder) {
    const DWORD attributes = GetFileAttributesW(folder.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return last_error();
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) return win32::error_for(ERROR_DIRECTORY);
    return std::nullopt;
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

Result<std::filesystem::path> create_temp_file(const std::filesystem::path& folder, std::string_view suffix) {
    static std::mt19937_64 generator{std::random_device{}()};
    for (int attempt = 0; attempt < 100; ++attempt) {
        const auto name = "quorvel-" + std::to_string(generator() % 1000000000000ULL) + std::string(suffix);
        const auto path = folder / std::filesystem::path(win32::widen(name));
        HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            CloseHandle(file);
            return path;
        }
        if (GetLastError() != ERROR_FILE_EXISTS) return last_error();
    }
    return win32::error_for(ERROR_FILE_EXISTS);
}

Result<bool> rename_if_free(const std::filesystem::path& from, const std::filesystem::path& to) {
    // Without MOVEFILE_REPLACE_EXISTING the system refuses a taken name itself.
    if (MoveFileExW(from.c_str(), to.c_str(), 0)) return true;
    const DWORD code = GetLastError();
    if (code == ERROR_ALREADY_EXISTS || code == ERROR_FILE_EXISTS) return false;
    return win32::error_for(code);
}

}  // namespace quorvel::platform
