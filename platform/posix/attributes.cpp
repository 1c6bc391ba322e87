// Windows file attributes on Linux. Read-only is a file's lack of write
// permission; hidden and system (and a folder's read-only bit: a folder's
// permissions are never changed, or nothing could be written into it again)
// live in the extended attribute user.DOSATTRIB as a hex string such as
// "0x6", the convention Samba and Wine use, so a folder prepared here keeps
// its attributes when shared. A symbolic link is an entry of its own, as a
// reparse point is on Windows: its attributes are never the target's, so a
// link planted in a folder cannot make a file elsewhere writable.

#include "platform/native_platform.h"
#include "platform/posix/support.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <sys/xattr.h>

namespace quorvel::platform {

using namespace posix;

namespace {

constexpr const char* DOSATTRIB = "user.DOSATTRIB";

std::uint32_t stored_attributes(const std::filesystem::path& path) {
    char text[32] = {};
    const ssize_t length = ::lgetxattr(path.c_str(), DOSATTRIB, text, sizeof(text) - 1);
    if (length <= 0) return 0;
    // Other forms (Samba's binary one) do not start with 0x and count as none.
    if (text[0] != '0' || (text[1] != 'x' && text[1] != 'X')) return 0;
    return static_cast<std::uint32_t>(std::strtoul(text + 2, nullptr, 16));
}

std::optional<Error> store_attributes(const std::filesystem::path& path, std::uint32_t attributes) {
    if (attributes == 0) {
        if (::lremovexattr(path.c_str(), DOSATTRIB) != 0 && errno != ENODATA) return errno_error(errno);
        return std::nullopt;
    }
    char text[16];
    const int length = std::snprintf(text, sizeof(text), "0x%x", attributes);
    if (::lsetxattr(path.c_str(), DOSATTRIB, text, static_cast<std::size_t>(length), 0) != 0) return errno_error(errno);
    return std::nullopt;
}

bool writable(mode_t mode) { return (mode & 0222) != 0; }

}  // namespace

Result<std::uint32_t> NativePlatform::file_attributes(const std::filesystem::path& path) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) return errno_error(errno);
    const std::uint32_t stored = stored_attributes(path) & ~ATTRIBUTE_DIRECTORY & ~ATTRIBUTE_NORMAL;
    if (S_ISLNK(status.st_mode)) return stored | ATTRIBUTE_REPARSE_POINT;
    if (S_ISDIR(status.st_mode)) return stored | ATTRIBUTE_DIRECTORY;
    const std::uint32_t attributes = (stored & ~ATTRIBUTE_READONLY) | (writable(status.st_mode) ? 0 : ATTRIBUTE_READONLY);
    // Windows reports a file without any other attribute as "normal".
    return attributes ? attributes : ATTRIBUTE_NORMAL;
}

std::optional<Error> NativePlatform::set_file_attributes(const std::filesystem::path& path, std::uint32_t attributes) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) return errno_error(errno);
    const std::uint32_t kept = attributes & ~ATTRIBUTE_DIRECTORY & ~ATTRIBUTE_NORMAL & ~ATTRIBUTE_REPARSE_POINT;
    // Linux keeps no permissions and no user attributes on a link itself:
    // anything but "nothing" is refused rather than applied to the target.
    if (S_ISLNK(status.st_mode)) {
        if (kept & ~ATTRIBUTE_ARCHIVE) return errno_error(EPERM);
        return std::nullopt;
    }
    if (S_ISDIR(status.st_mode)) return store_attributes(path, kept);

    // The extended attribute of a file can only be changed while the file is
    // writable: make it so first, and read-only again last.
    const mode_t writable_mode = status.st_mode | S_IWUSR;
    const mode_t final_mode = (attributes & ATTRIBUTE_READONLY) ? (status.st_mode & ~0222) : writable_mode;
    if (!writable(status.st_mode) && ::chmod(path.c_str(), writable_mode & 07777) != 0) return errno_error(errno);
    if (auto failed = store_attributes(path, kept & ~ATTRIBUTE_READONLY)) {
        ::chmod(path.c_str(), status.st_mode & 07777);
        return failed;
    }
    if (::chmod(path.c_str(), final_mode & 07777) != 0) return errno_error(errno);
    return std::nullopt;
}

Result<LinkInfo> NativePlatform::link_info(const std::filesystem::path& path) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) return errno_error(errno);
    return LinkInfo{S_ISLNK(status.st_mode), static_cast<std::uint32_t>(status.st_nlink)};
}

}  // namespace quorvel::platform
