#include "platform/files.h"
#include "platform/posix/support.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/random.h>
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

// A device, a pipe or a socket under the target's name (or a link to one)
// would be replaced by a plain file: as root, /dev/null itself.
std::optional<Error> refuse_non_file(mode_t mode) {
    if (S_ISREG(mode)) return std::nullopt;
    if (S_ISCHR(mode) || S_ISBLK(mode)) return Error{EINVAL, "Is a device, not a file", false};
    if (S_ISFIFO(mode)) return Error{EINVAL, "Is a named pipe, not a file", false};
    if (S_ISSOCK(mode)) return Error{EINVAL, "Is a socket, not a file", false};
    return Error{EINVAL, "Is not a regular file", false};
}

constexpr std::string_view PART_SUFFIX = ".part";
constexpr std::size_t PART_RANDOM_LENGTH = 6;  // mkstemps' XXXXXX

struct OpenPart {
    int fd = -1;
    std::filesystem::path path;  // empty while the file has no name
    std::optional<Error> error;
};

// Locked, then marked: a part is taken for a killed run's only when it is
// marked and nobody holds its lock.
OpenPart locked(OpenPart part) {
    if (part.fd >= 0 && ::flock(part.fd, LOCK_EX) != 0) {
        part.error = errno_error(errno);
        ::close(part.fd);
        if (!part.path.empty()) ::unlink(part.path.c_str());
        return part;
    }
    if (part.fd >= 0) posix::mark_as_leftover(part.fd);
    return part;
}

// An unnamed file in `folder`, or no descriptor when the file system has none.
OpenPart open_unnamed_part(const std::filesystem::path& folder, mode_t mode) {
    const int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    if (fd >= 0) return locked({fd, {}, std::nullopt});
    if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) return {};
    return {-1, {}, errno_error(errno)};
}

OpenPart open_named_part(const std::filesystem::path& folder) {
    std::string pattern = (folder / PART_PREFIX).string() + std::string(PART_RANDOM_LENGTH, 'X') + std::string(PART_SUFFIX);
    const int fd = ::mkostemps(pattern.data(), static_cast<int>(PART_SUFFIX.size()), O_CLOEXEC);
    if (fd < 0) return {-1, {}, errno_error(errno)};
    return locked({fd, std::filesystem::path(pattern), std::nullopt});
}

// Letters for a part's name. They need only differ between writers: a name
// that is taken makes linkat fail, and the next attempt draws new ones. Drawn
// from getrandom, not from a seeded engine, whose setting up costs more than
// the rest of a small conversion's write.
Result<std::string> random_letters(std::size_t count) {
    constexpr std::string_view letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string noise(count, '\0');
    ssize_t drawn = -1;
    do drawn = ::getrandom(noise.data(), count, 0);
    while (drawn < 0 && errno == EINTR);
    if (drawn != static_cast<ssize_t>(count)) return errno_error(drawn < 0 ? errno : EIO);
    for (char& c : noise) c = letters[static_cast<unsigned char>(c) % letters.size()];
    return noise;
}

// Gives the whole unnamed file a fresh part name, from which it is renamed
// over the target: a file's name cannot be replaced by linking.
std::optional<Error> link_in(OpenPart& part, const std::filesystem::path& folder) {
    const std::string descriptor = "/proc/self/fd/" + std::to_string(part.fd);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const auto random = random_letters(PART_RANDOM_LENGTH);
        if (!random) return random.error();
        const std::string name = (folder / PART_PREFIX).string() + *random + std::string(PART_SUFFIX);
        if (::linkat(AT_FDCWD, descriptor.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            part.path = name;
            return std::nullopt;
        }
        if (errno != EEXIST) return errno_error(errno);
    }
    return errno_error(EEXIST);
}

}  // namespace

Error error_from(const std::error_code& code) {
    return Error{code.value(), code.message(), kind_of(code)};
}

namespace {

std::optional<Error> write_whole_file(const std::filesystem::path& target, std::span<const std::uint8_t> bytes,
                                      bool tidy_folder) {
    mode_t mode = 0644;
    struct stat existing {};
    if (::stat(target.c_str(), &existing) == 0) {
        if (S_ISDIR(existing.st_mode)) return errno_error(EISDIR);
        if (auto refused = refuse_non_file(existing.st_mode)) return refused;
        // Refuse what opening the target for writing would refuse. A file
        // without any write bit is read-only as on Windows, even for root.
        if (::access(target.c_str(), W_OK) != 0) return errno_error(errno);
        if ((existing.st_mode & 0222) == 0) return errno_error(EACCES);
        mode = existing.st_mode & 07777;
    }
    const auto folder = target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    if (tidy_folder) posix::remove_leftovers(folder, PART_PREFIX);
    // Unnamed until whole: a run killed while writing leaves nothing behind.
    // File systems without unnamed files get a named one, which the next
    // write into the folder clears away if this run dies.
    OpenPart part = open_unnamed_part(folder, mode);
    if (!part.error && part.fd < 0) part = open_named_part(folder);
    if (part.error) return part.error;

    std::optional<Error> failure = write_all(part.fd, bytes.data(), bytes.size());
    if (!failure && ::fchmod(part.fd, mode) != 0) failure = errno_error(errno);
    if (!failure && ::fsync(part.fd) != 0) failure = errno_error(errno);
    if (!failure && part.path.empty()) failure = link_in(part, folder);
    // The target must not carry the mark: it would be taken for a part if it
    // were ever given a part's name.
    if (!failure) posix::unmark_leftover(part.fd);
    if (!failure && ::rename(part.path.c_str(), target.c_str()) != 0) failure = errno_error(errno);
    if (failure && !part.path.empty()) ::unlink(part.path.c_str());
    // Closed last: the lock on it tells other writers the part is in use.
    if (::close(part.fd) != 0 && !failure) failure = errno_error(errno);
    return failure;
}

}  // namespace

std::optional<Error> write_file_atomically(const std::filesystem::path& target,
                                           std::span<const std::uint8_t> bytes) {
    return write_whole_file(target, bytes, true);
}

std::optional<Error> write_file_atomically_leaving_folder_alone(const std::filesystem::path& target,
                                                                std::span<const std::uint8_t> bytes) {
    return write_whole_file(target, bytes, false);
}

std::optional<Error> ScratchFile::fill(std::span<const std::uint8_t> bytes) const {
    const int fd = static_cast<int>(hold_);
    if (::lseek(fd, 0, SEEK_SET) != 0) return errno_error(errno);
    if (auto failure = write_all(fd, bytes.data(), bytes.size())) return failure;
    // Only ever shortens what an earlier, longer fill left.
    if (::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0) return errno_error(errno);
    return std::nullopt;
}

std::optional<Error> check_own_folder(const std::filesystem::path& folder) {
    struct stat name {}, place {};
    if (::lstat(folder.c_str(), &name) != 0 || ::stat(folder.c_str(), &place) != 0) return errno_error(errno);
    if (!S_ISDIR(place.st_mode)) return errno_error(ENOTDIR);
    const uid_t me = ::geteuid();
    if (name.st_uid != me || place.st_uid != me) {
        const uid_t owner = name.st_uid != me ? name.st_uid : place.st_uid;
        return Error{EPERM, "owned by another user (uid " + std::to_string(owner) + ")", true};
    }
    return std::nullopt;
}

std::optional<Error> probe_write(const std::filesystem::path& path, std::string_view content) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return errno_error(errno);
    auto failure = write_all(fd, reinterpret_cast<const std::uint8_t*>(content.data()), content.size());
    if (::close(fd) != 0 && !failure) failure = errno_error(errno);
    if (::unlink(path.c_str()) != 0 && !failure) failure = errno_error(errno);
    return failure;
}

Result<std::filesystem::path> create_temp_file(const std::filesystem::path& folder, std::string_view suffix) {
    std::string pattern = (folder / "quorvel-XXXXXX").string();
    pattern += suffix;
    const int fd = ::mkstemps(pattern.data(), static_cast<int>(suffix.size()));
    if (fd < 0) return errno_error(errno);
    ::close(fd);
    return std::filesystem::path(pattern);
}

Result<bool> rename_if_free(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno == EEXIST) return false;
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return errno_error(errno);
    // A file system that cannot rename without replacing: the name is first
    // claimed exclusively, a folder's by an empty folder of our own that the
    // rename then replaces, a file's by a second link.
    struct stat source {};
    if (::lstat(from.c_str(), &source) != 0) return errno_error(errno);
    if (!S_ISDIR(source.st_mode)) {
        if (::link(from.c_str(), to.c_str()) != 0) return errno == EEXIST ? Result<bool>(false) : errno_error(errno);
        ::unlink(from.c_str());
        return true;
    }
    if (::mkdir(to.c_str(), 0700) != 0) return errno == EEXIST ? Result<bool>(false) : errno_error(errno);
    if (::rename(from.c_str(), to.c_str()) != 0) {
        const Error failed = errno_error(errno);
        ::rmdir(to.c_str());
        return failed;
    }
    return true;
}

}  // namespace quorvel::platform
