#include "platform/native_platform.h"
#include "platform/win32/text.h"

namespace quorvel::platform {

using namespace win32;

Result<std::uint32_t> NativePlatform::file_attributes(const std::filesystem::path& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return error_for(GetLastError());
    return std::uint32_t{attributes};
}

std::optional<Error> NativePlatform::set_file_attributes(const std::filesystem::path& path, std::uint32_t attributes) {
    if (SetFileAttributesW(path.c_str(), attributes)) return std::nullopt;
    return error_for(GetLastError());
}

Result<LinkInfo> NativePlatform::link_info(const std::filesystem::path& path) {
    // Opened as the reparse point itself, so a link is never followed; no
    // access right is asked for, so even a file locked by another program
    // answers.
    const HANDLE file = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE) return error_for(GetLastError());
    BY_HANDLE_FILE_INFORMATION information{};
    FILE_ATTRIBUTE_TAG_INFO tag{};
    const bool read = GetFileInformationByHandle(file, &information) &&
                      GetFileInformationByHandleEx(file, FileAttributeTagInfo, &tag, sizeof(tag));
    const DWORD code = GetLastError();
    CloseHandle(file);
    if (!read) return error_for(code);
    // Other reparse points, such as cloud placeholders, are the place itself.
    const bool symbolic = (tag.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) &&
                          (tag.ReparseTag == IO_REPARSE_TAG_SYMLINK || tag.ReparseTag == IO_REPARSE_TAG_MOUNT_POINT);
    return LinkInfo{symbolic, static_cast<std::uint32_t>(information.nNumberOfLinks)};
}

}  // namespace quorvel::platform
