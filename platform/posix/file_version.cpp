/*
 * Identifies a file by a stat snapshot and later compares a fresh one field by field; the time
 * from read_start_now must be taken before the read starts, or a change during the read could pass
 * as settled.
 */
#include "platform/posix/file_version.h"

namespace quorvel::platform::posix {

namespace {

bool same_time(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

std::optional<FileVersion> version_of(const std::filesystem::path& file) {
    struct stat status {};
    // stat follows symbolic links, so a link is judged by its target.
    if (::stat(file.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
    return FileVersion{status.st_dev, status.st_ino, status.st_size, status.st_mtim, status.st_ctim};
}

}  // namespace

std::optional<FileVersion> settled_version(const std::filesystem::path& file, const timespec& read_start) {
    auto version = version_of(file);
    if (!version) return std::nullopt;
    // A second before the read: longer than any clock tick file systems use.
    const timespec& changed = version->changed;
    // For a read started at 100 s 500 ns, a change at 99 s 499 ns is settled, one at 99 s 500 ns
    // is not.
    const bool settled =
        changed.tv_sec < read_start.tv_sec - 1 || (changed.tv_sec == read_start.tv_sec - 1 && changed.tv_nsec < read_start.tv_nsec);
    if (!settled) return std::nullopt;
    return version;
}

bool still_version(const std::filesystem::path& file, const FileVersion& seen) {
    const auto now = version_of(file);
    // A file now gone counts as changed; device and inode expose another file renamed over this
    // name.
    return now && now->device == seen.device && now->inode == seen.inode && now->size == seen.size &&
           same_time(now->modified, seen.modified) && same_time(now->changed, seen.changed);
}

timespec read_start_now() {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return now;
}

}  // namespace quorvel::platform::posix
