// The registry keys of the cursor settings on the simulated desktop, each a
// file of named values in the state folder: the cursor scheme (standing for
// HKEY_CURRENT_USER\Control Panel\Cursors), the named schemes and the scheme
// kept from before the first of them.

#include "platform/posix/desktop.h"
#include "platform/files.h"
#include "platform/native_platform.h"
#include "platform/posix/support.h"

#include <charconv>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvel::platform {

using namespace posix;

namespace {

namespace fs = std::filesystem;

// A key's file that is not there yet reads as a key without values.
class FileKey final : public RegistryKey {
public:
    explicit FileKey(fs::path file) : file_(std::move(file)) {}

    std::optional<Error> set_value(const std::string& name, const RegistryValue& value) override {
        auto values = read();
        if (!values) return values.error();
        set(*values, name, value);
        return write_values(file_, *values);
    }


    std::vector<std::optional<Error>> set_values(
        const std::vector<std::pair<std::string, RegistryValue>>& values) override {
        std::optional<Error> failed;
        if (auto stored = read()) {
            for (const auto& [name, value] : values) set(*stored, name, value);
            failed = write_values(file_, *stored);
        } else {
            failed = stored.error();
        }
        return std::vector<std::optional<Error>>(values.size(), failed);
    }

    Result<std::optional<RegistryValue>> value(const std::string& name) override {
        auto values = read();
        if (!values) return values.error();
        const NamedValue* found = find_value(*values, name);
        if (!found) return std::optional<RegistryValue>();
        if (found->type != RegistryValue::Type::dword) {
            return std::optional(RegistryValue{found->type, found->text, 0});
        }
        std::uint32_t number = 0;
        const char* end = found->text.data() + found->text.size();
        const auto [rest, error] = std::from_chars(found->text.data(), end, number);
        if (error != std::errc() || rest != end) return windows_error(WINDOWS_ERROR_INVALID_DATA);
        return std::optional(RegistryValue{RegistryValue::Type::dword, {}, number});
    }

    std::optional<Error> delete_value(const std::string& name) override {
        auto values = read();
        if (!values) return values.error();
        if (!find_value(*values, name)) return std::nullopt;
        remove_value(*values, name);
        return write_values(file_, *values);
    }

private:
    static void set(Values& values, const std::string& name, const RegistryValue& value) {
        const bool number = value.type == RegistryValue::Type::dword;
        posix::set_value(values, name, number ? std::to_string(value.number) : value.text, value.type);
    }

    Result<Values> read() {
        std::error_code error;
        if (!fs::exists(fs::symlink_status(file_, error))) return Values{};
        return read_values(file_);
    }

    fs::path file_;
};

// A key's file that exists may be opened when it is a regular file this
// process may write: a file without any write bit is a key the user may only
// read, even for root, as a read-only file is on Windows.
std::optional<Error> refuse_unwritable(const fs::path& file) {
    struct stat status {};
    if (::stat(file.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return windows_error(WINDOWS_ERROR_FILE_NOT_FOUND);
    }
    if ((status.st_mode & 0222) == 0 || ::access(file.c_str(), W_OK) != 0) {
        return windows_error(WINDOWS_ERROR_ACCESS_DENIED);
    }
    return std::nullopt;
}

Result<std::unique_ptr<RegistryKey>> open_file_key(const fs::path& file, bool create) {
    if (auto failed = prepare_desktop()) return *failed;
    std::error_code error;
    const bool there = fs::exists(fs::symlink_status(file, error));
    if (!there && !create) return windows_error(WINDOWS_ERROR_FILE_NOT_FOUND);
    if (there) {
        if (auto refused = refuse_unwritable(file)) return *refused;
    }
    return std::unique_ptr<RegistryKey>(std::make_unique<FileKey>(file));
}

}  // namespace

Result<std::unique_ptr<RegistryKey>> NativePlatform::open_cursor_scheme() {
    return open_file_key(scheme_file(), false);
}

Result<std::unique_ptr<RegistryKey>> NativePlatform::open_named_schemes() {
    return open_file_key(named_schemes_file(), true);
}

Result<std::unique_ptr<RegistryKey>> NativePlatform::open_original_scheme(bool create) {
    if (!create) {
        if (auto failed = prepare_desktop()) return *failed;
        std::error_code error;
        if (!fs::exists(fs::symlink_status(original_scheme_file(), error))) return std::unique_ptr<RegistryKey>();
    }
    // Made on its first value, so a key that was only opened leaves nothing.
    return open_file_key(original_scheme_file(), true);
}

std::optional<Error> NativePlatform::delete_original_scheme() {
    std::error_code error;
    fs::remove(original_scheme_file(), error);
    if (error) return error_from(error);
    return std::nullopt;
}

}  // namespace quorvel::platform
