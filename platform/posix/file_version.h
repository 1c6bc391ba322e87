#pragma once

// Telling whether a file read earlier still holds the bytes read, without
// reading it again: by its place on the disk, size and times, trusted only
// when its last change was long enough before the read that a change after
// it shows in those times.

#include <filesystem>
#include <optional>
#include <sys/stat.h>
#include <time.h>

namespace quorvel::platform::posix {

struct FileVersion {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};
};

// A file's version as it stands, for a read that started at `read_start`
// (CLOCK_REALTIME). Nothing when it cannot be told, and when the file was
// changed less than a second before `read_start`: file systems stamp a change
// with a clock that moves in ticks, so a second change within the tick of the
// first would keep its times, and only the bytes could tell. The status
// change time is the one a program cannot set back.
std::optional<FileVersion> settled_version(const std::filesystem::path& file, const timespec& read_start);

// Whether `file` is still, by name, the version `seen`.
bool still_version(const std::filesystem::path& file, const FileVersion& seen);

// The current time as settled_version wants it.
timespec read_start_now();

}  // namespace quorvel::platform::posix
