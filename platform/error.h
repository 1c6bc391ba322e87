#pragma once

#include <optional>
#include <string>
#include <utility>

namespace quorvel::platform {

// An operating-system failure as the platform reports it: its numeric code
// (errno on POSIX, GetLastError on Windows, and the Windows code wherever the
// POSIX stand-in simulates a Windows facility) and the system's text for it.
struct Error {
    int code = 0;
    std::string message;
    // True when the system refused the step for lack of rights (EACCES, EPERM,
    // EROFS, ERROR_ACCESS_DENIED); callers show a dedicated message for that.
    bool access_denied = false;
};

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
    const Error& error() const { return error_; }

private:
    std::optional<T> value_;
    Error error_;
};

}  // namespace quorvel::platform
