#pragma once

#include "formats/outcome.h"

#include <optional>
#include <string>
#include <system_error>
#include <utility>

namespace quorvel::platform {

// An operating-system failure as the platform reports it: its numeric code
// (errno on POSIX, GetLastError on Windows, and the Windows code wherever the
// POSIX stand-in simulates a Windows facility), the system's text for it,
// and its kind, which each backend works out from the code where it makes
// the error (kind_of, kind_of_windows_code), so a caller decides on the kind
// and never on the code or the text.
struct Error {
    Error() = default;
    Error(int code, std::string message, bool access_denied = false)
        : Error(code, std::move(message), access_denied ? FailureKind::access_denied : FailureKind::refused_by_system) {}
    Error(int code, std::string message, FailureKind kind)
        : code(code), message(std::move(message)), access_denied(kind == FailureKind::access_denied), kind(kind) {}

    int code = 0;
    std::string message;
    // The same as a kind of access_denied (EACCES, EPERM, EROFS,
    // ERROR_ACCESS_DENIED): callers show a dedicated message for that. Kept
    // for the callers that read it; new code reads the kind.
    bool access_denied = false;
    FailureKind kind = FailureKind::refused_by_system;
};

// The error as the outcome every layer returns.
inline Failure failure_of(const Error& error) { return Failure{error.kind, error.message, error.code}; }

// The kind of a C++ library error code: of errno values on every system,
// and of the Windows codes the library's system category holds there.
inline FailureKind kind_of(const std::error_code& code) {
    if (code == std::errc::permission_denied || code == std::errc::operation_not_permitted ||
        code == std::errc::read_only_file_system) {
        return FailureKind::access_denied;
    }
    if (code == std::errc::no_such_file_or_directory || code == std::errc::not_a_directory) return FailureKind::not_found;
    if (code == std::errc::no_space_on_device) return FailureKind::no_space;
    if (code == std::errc::operation_canceled) return FailureKind::cancelled;
    return FailureKind::refused_by_system;
}

// The kind of a Windows error code, as the system gives it and as the POSIX
// stand-in simulates it.
constexpr FailureKind kind_of_windows_code(long code) {
    switch (code) {
        case 5: return FailureKind::access_denied;                          // ERROR_ACCESS_DENIED
        case 2: case 3: return FailureKind::not_found;                      // ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND
        case 39: case 112: return FailureKind::no_space;                    // ERROR_HANDLE_DISK_FULL, ERROR_DISK_FULL
        case 1223: return FailureKind::cancelled;                           // ERROR_CANCELLED
        default: return FailureKind::refused_by_system;
    }
}

// A value, or the error that prevented it.
template <typename T>
class Result {
public:
    Result(T value) : value_(std::move(value)) {}
    Result(Error error) : error_(std::move(error)) {}

    explicit operator bool() const { return value_.has_value(); }
    T& operator*() { return *value_; }
    const T& operator*() const { return *value_; }
    T* operator->() { return &*value_; }
    const T* operator->() const { return &*value_; }
    const Error& error() const { return error_; }

private:
    std::optional<T> value_;
    Error error_;
};

}  // namespace quorvel::platform
