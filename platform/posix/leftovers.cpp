// Files this program leaves under fresh names in folders it shares with
// others: parts of whole-file writes and scratch files. A run killed while it
// holds one leaves it behind, and a later run removes it, but only when it is
// surely this program's: its name has our prefix, it carries our extended
// attribute, it belongs to this user, and no process holds its lock.

#include "platform/files.h"
#include "platform/posix/support.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace quorvel::platform {

namespace posix {

namespace {

// No other program writes this attribute, so a user's file that only happens
// to carry one of our names never has it.
constexpr const char* LEFTOVER_MARK = "user.quorvel.leftover";

bool same_file(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

}  // namespace

void mark_as_leftover(int fd) {
    // A file system without user attributes cannot hold the mark; the file
    // then stays if the run dies, which is the safe side.
    ::fsetxattr(fd, LEFTOVER_MARK, "1", 1, 0);
}

void unmark_leftover(int fd) { ::fremovexattr(fd, LEFTOVER_MARK); }

void remove_leftovers(const std::filesystem::path& folder, std::string_view prefix) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (!entry.path().filename().string().starts_with(prefix)) continue;
        // Only plain files of our own are opened: opening a device can act on it.
        struct stat named {};
        if (::lstat(entry.path().c_str(), &named) != 0 || !S_ISREG(named.st_mode) || named.st_uid != ::geteuid())
            continue;
        const int fd = ::open(entry.path().c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        // Locked before the mark is read: a writer marks only what it holds.
        struct stat opened {};
        if (::fstat(fd, &opened) == 0 && same_file(named, opened) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            ::fgetxattr(fd, LEFTOVER_MARK, nullptr, 0) >= 0) {
            ::unlink(entry.path().c_str());
        }
        ::close(fd);
    }
}

}  // namespace posix

void ScratchFile::remove() noexcept {
    if (hold_ < 0) return;
    ::unlink(path_.c_str());
    ::close(static_cast<int>(hold_));
    hold_ = -1;
}

Result<ScratchFile> ScratchFile::create(const std::filesystem::path& folder, std::string_view suffix) {
    std::string pattern = (folder / SCRATCH_PREFIX).string() + "XXXXXX" + std::string(suffix);
    const int fd = ::mkostemps(pattern.data(), static_cast<int>(suffix.size()), O_CLOEXEC);
    if (fd < 0) return posix::errno_error(errno);
    // Held before it is marked, so no other run takes it for a leftover.
    if (::flock(fd, LOCK_EX) != 0) {
        const Error failed = posix::errno_error(errno);
        ::unlink(pattern.c_str());
        ::close(fd);
        return failed;
    }
    posix::mark_as_leftover(fd);
    return ScratchFile(std::filesystem::path(pattern), fd);
}

void remove_stale_scratch_files(const std::filesystem::path& folder) { posix::remove_leftovers(folder, SCRATCH_PREFIX); }

}  // namespace quorvel::platform
