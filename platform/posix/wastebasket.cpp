// The freedesktop.org trash: a file moved into $XDG_DATA_HOME/Trash/files
// under a free name, with a "<name>.trashinfo" in Trash/info saying where it
// came from and when, which file managers read to put it back. Only the home
// trash is used: a file on another file system would have to be copied, and
// the trash folders at the top of other file systems are left to the file
// managers that made them.

#include "platform/files.h"
#include "platform/posix/support.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvel::platform {

namespace fs = std::filesystem;
using posix::errno_error;

namespace {

constexpr int MAX_NAME_NUMBER = 10000;

fs::path trash_folder() {
    const char* data_home = std::getenv("XDG_DATA_HOME");
    if (data_home && *data_home == '/') return fs::path(data_home) / "Trash";
    const char* home = std::getenv("HOME");
    if (!home || *home != '/') return {};
    return fs::path(home) / ".local" / "share" / "Trash";
}

// The path as the trash info's Path key wants it: a URL path, every byte
// outside the unreserved characters and "/" written as %XX.
std::string url_path(const std::string& path) {
    std::string encoded;
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') ||
                           c == '-' || c == '_' || c == '.' || c == '~' || c == '/';
        if (plain) {
            encoded += c;
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", byte);
            encoded += hex;
        }
    }
    return encoded;
}

std::string deletion_date() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
    return text;
}

// Makes `folder` and whatever of its parents is missing, as the trash rules
// ask: a fresh home has no ~/.local/share until something puts data there.
std::optional<Error> make_folders(const fs::path& folder) {
    if (::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST) return std::nullopt;
    if (errno != ENOENT || folder == folder.parent_path()) return errno_error(errno);
    if (auto failed = make_folders(folder.parent_path())) return failed;
    if (::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST) return std::nullopt;
    return errno_error(errno);
}

}  // namespace

bool is_disk_full(const Error& error) { return error.code == ENOSPC || error.code == EDQUOT; }

Result<bool> move_to_wastebasket(const fs::path& path) {
    const fs::path trash = trash_folder();
    if (trash.empty()) return false;
    std::error_code error;
    const fs::path source = fs::absolute(path, error).lexically_normal();
    if (error) return error_from(error);
    struct stat item {};
    if (::lstat(source.c_str(), &item) != 0) return errno_error(errno);
    for (const fs::path& folder : {trash / "files", trash / "info"}) {
        if (auto failed = make_folders(folder)) return *failed;
    }
    struct stat place {};
    if (::stat((trash / "files").c_str(), &place) != 0) return errno_error(errno);
    if (place.st_dev != item.st_dev) return false;

    const std::string name = source.filename().string();
    const std::string info = "[Trash Info]\nPath=" + url_path(source.string()) + "\nDeletionDate=" + deletion_date() + "\n";
    for (int number = 1; number <= MAX_NAME_NUMBER; ++number) {
        const std::string candidate = number == 1 ? name : name + "." + std::to_string(number);
        // The info file claims the name first, as the trash's readers expect.
        const fs::path info_path = trash / "info" / (candidate + ".trashinfo");
        const int fd = ::open(info_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return errno_error(errno);
        }
        const bool written = ::write(fd, info.data(), info.size()) == static_cast<ssize_t>(info.size());
        const int written_errno = errno;
        if (::close(fd) != 0 || !written) {
            ::unlink(info_path.c_str());
            return errno_error(written ? EIO : written_errno);
        }
        const auto moved = rename_if_free(source, trash / "files" / candidate);
        if (moved && *moved) return true;
        ::unlink(info_path.c_str());
        if (!moved) return moved.error();
    }
    return Error{EEXIST, "every name in the trash is taken", false};
}

}  // namespace quorvel::platform
