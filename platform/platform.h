#pragma once

// The one small interface between the program and the operating system.
// The build links exactly one backend: the Win32 one on Windows, the POSIX
// stand-in elsewhere. Tests swap the whole interface for a recording fake with
// ScopedOverride, so no caller ever needs to know which backend it talks to.

#include "platform/error.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace quorvel::platform {

class Platform {
public:
    virtual ~Platform() = default;

    // The running program's own executable file.
    virtual std::filesystem::path executable_path() = 0;
    virtual std::filesystem::path temp_dir() = 0;
    virtual std::filesystem::path home_dir() = 0;
    // The value of an environment variable, or nothing when it is unset.
    virtual std::optional<std::string> environment_variable(const std::string& name) = 0;

    // Starts the file manager on `folder` without waiting for it.
    virtual void open_folder(const std::filesystem::path& folder) = 0;

    // Replaces the running process by a new run of `executable` whose argument
    // list is `arguments` (argv[0] included). Returns only on failure.
    virtual Error replace_process(const std::filesystem::path& executable,
                                  const std::vector<std::string>& arguments) = 0;
};

// The backend in use: the native one unless a test has overridden it.
Platform& os();

// The backend the build links for this operating system.
Platform& native();

// Makes `replacement` the backend for the lifetime of this object (tests).
class ScopedOverride {
public:
    explicit ScopedOverride(Platform& replacement);
    ~ScopedOverride();
    ScopedOverride(const ScopedOverride&) = delete;
    ScopedOverride& operator=(const ScopedOverride&) = delete;

private:
    Platform* previous_;
};

}  // namespace quorvel::platform
