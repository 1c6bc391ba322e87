#include "platform/files.h"
#include "platform/win32_text.h"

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

}  // namespace

Error error_from(const std::error_code& code) {
    Error error = win32::error_for(static_cast<DWORD>(code.value()));
    if (error.message.empty()) error.message = code.message();
    return error;
}

std::optional<Error> write_file_atomically(const std::filesystem::path& target,
                                           std::span<const std::uint8_t> bytes) {
    const DWORD attributes = GetFileAttributesW(target.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES &&
        (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY))) {
        return win32::error_for(ERROR_ACCESS_DENIED);
    }
    const auto folder = target.has_parent_path() ? target.parent_path() : std::filesystem::path(L".");
    auto temp = create_temp_file(folder, ".part");
    if (temp.error) return temp.error;

    std::optional<Error> failure;
    HANDLE file = CreateFileW(temp.path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                              nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        failure = last_error();
    } else {
        failure = write_all(file, bytes);
        if (!failure && !FlushFileBuffers(file)) failure = last_error();
        CloseHandle(file);
    }
    if (!failure && !MoveFileExW(temp.path.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        failure = last_error();
    if (failure) DeleteFileW(temp.path.c_str());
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
