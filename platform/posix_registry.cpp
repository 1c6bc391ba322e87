// The user's cursor scheme on the simulated desktop: a file of named values
// standing for HKEY_CURRENT_USER\Control Panel\Cursors.

#include "platform/posix_desktop.h"
#include "platform/native_platform.h"
#include "platform/posix_support.h"

#include <sys/stat.h>
#include <unistd.h>

namespace quorvel::platform {

using namespace posix;

namespace {

class SchemeKey final : public RegistryKey {
public:
    std::optional<Error> set_string(const std::string& name, const std::string& value) override {
        auto values = read_values(scheme_file());
        if (!values) return values.error();
        set_value(*values, name, value);
        return write_values(scheme_file(), *values);
    }
};

}  // namespace

Result<std::unique_ptr<RegistryKey>> NativePlatform::open_cursor_scheme() {
    if (auto failed = prepare_desktop()) return *failed;
    struct stat status {};
    if (::stat(scheme_file().c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return windows_error(WINDOWS_ERROR_FILE_NOT_FOUND);
    }
    // A file without any write bit is a key the user may only read, even for
    // root, as a read-only file is on Windows.
    if ((status.st_mode & 0222) == 0 || ::access(scheme_file().c_str(), W_OK) != 0) {
        return windows_error(WINDOWS_ERROR_ACCESS_DENIED);
    }
    return std::unique_ptr<RegistryKey>(std::make_unique<SchemeKey>());
}

}  // namespace quorvel::platform
