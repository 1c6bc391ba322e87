#include "platform/files.h"
#include "platform/posix_support.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvel::platform {

using posix::errno_error;

namespace {

std::optional<Error> write_all(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return errno_error(errno);
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return std::nullopt;
}

}  // namespace

Error error_from(const std::error_code& code) {
    return Error{code.value(), code.message(),
                 code == std::errc::permission_denied || code == std::errc::operation_not_permitted ||
                     code == std::errc::read_only_file_system};
}

std::optional<Error> write_file_atomically(const std::filesystem::path& target,
                                           std::span<const std::uint8_t> bytes) {
    mode_t mode = 0644;
    struct stat existing {};
    if (::stat(target.c_str(), &existing) == 0) {
        if (S_ISDIR(existing.st_mode)) return errno_error(EISDIR);
        // Refuse what opening the target for writing would refuse. A file
        // without any write bit is read-only as on Windows, even for root.
        if (::access(target.c_str(), W_OK) != 0) return errno_error(errno);
        if ((existing.st_mode & 0222) == 0) return errno_error(EACCES);
        mode = existing.st_mode & 07777;
    }
    const auto folder = target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    auto temp = create_temp_file(folder, ".part");
    if (temp.error) return temp.error;

    const int fd = ::open(temp.path.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
    std::optional<Error> failure;
    if (fd < 0) {
        failure = errno_error(errno);
    } else {
        failure = write_all(fd, bytes.data(), bytes.size());
        if (!failure && ::fchmod(fd, mode) != 0) failure = errno_error(errno);
        if (!failure && ::fsync(fd) != 0) failure = errno_error(errno);
        if (::close(fd) != 0 && !failure) failure = errno_error(errno);
    }
    if (!failure && ::rename(temp.path.c_str(), target.c_str()) != 0) failure = errno_error(errno);
    if (failure) ::unlink(temp.path.c_str());
    return failure;
}

std::optional<Error> probe_write(const std::filesystem::path& path, std::string_view content) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return errno_error(errno);
    auto failure = write_all(fd, reinterpret_cast<const std::uint8_t*>(content.data()), content.size());
    if (::close(fd) != 0 && !failure) failure = errno_error(errno);
    if (::unlink(path.c_str()) != 0 && !failure) failure = errno_error(errno);
    return failure;
}

TempFileResult create_temp_file(const std::filesystem::path& folder, std::string_view suffix) {
    std::string pattern = (folder / "quorvel-XXXXXX").string();
    pattern += suffix;
    const int fd = ::mkstemps(pattern.data(), static_cast<int>(suffix.size()));
    if (fd < 0) return {{}, errno_error(errno)};
    ::close(fd);
    return {std::filesystem::path(pattern), std::nullopt};
}

}  // namespace quorvel::platform
