#pragma once

#include <string>

namespace quorvel::platform {

// An operating-system failure as the platform reports it: its numeric code
// (errno on POSIX, GetLastError on Windows) and the system's text for it.
struct Error {
    int code = 0;
    std::string message;
    // True when the system refused the step for lack of rights (EACCES, EPERM,
    // EROFS, ERROR_ACCESS_DENIED); callers show a dedicated message for that.
    bool access_denied = false;
};

}  // namespace quorvel::platform
