// The simulated desktop's system cursors: files are really parsed, a
// replacement is written to the live table, a reload copies the scheme over it.

#include "platform/cursor_loading.h"
#include "platform/native_platform.h"
#include "platform/posix/desktop.h"

#include <fstream>
#include <iterator>
#include <map>

namespace quorvel::platform {

using namespace posix;

namespace {

namespace fs = std::filesystem;

// Cursors loaded by this process and not yet handed to the system, by handle,
// with the file each came from.
std::map<std::uintptr_t, fs::path>& loaded_cursors() {
    static std::map<std::uintptr_t, fs::path> cursors;
    return cursors;
}

// Handles are never 0, which stands for a failed load.
std::uintptr_t next_handle = 0x10000;

}  // namespace

Result<std::vector<std::uint8_t>> posix::read_cursor_bytes_for_loading(const fs::path& file) {
    // The codes are the ones the Windows loader gives for each case.
    std::error_code error;
    const auto status = fs::status(file, error);
    if (!fs::exists(status)) {
        const bool folder_there = fs::is_directory(fs::absolute(file, error).parent_path(), error);
        return windows_error(folder_there ? WINDOWS_ERROR_FILE_NOT_FOUND : WINDOWS_ERROR_PATH_NOT_FOUND);
    }
    if (fs::is_directory(status)) return windows_error(WINDOWS_ERROR_ACCESS_DENIED);
    // A pipe or device would block the open or never end; the loader reads
    // only files.
    if (!fs::is_regular_file(status)) return windows_error(WINDOWS_SUCCESS, "not a cursor file");
    std::ifstream in(file, std::ios::binary);
    if (!in) return windows_error(WINDOWS_ERROR_ACCESS_DENIED);
    const auto size = fs::file_size(file, error);
    if (size == 0) return windows_error(WINDOWS_ERROR_FILE_INVALID);
    // A file the loader cannot read comes back without a reason (code 0).
    if (error || size > MAX_CURSOR_FILE_BYTES) return windows_error(WINDOWS_SUCCESS, "cursor file too large");
    // Read whole in one call: a character at a time took longer than the
    // parse for a multi-size cursor.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size));
    // A file that shrank under us is read as far as it goes.
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    if (in.bad()) return windows_error(WINDOWS_ERROR_ACCESS_DENIED);
    return bytes;
}

Result<CursorFile> posix::parse_cursor_for_loading(const std::vector<std::uint8_t>& bytes) {
    Outcome<CursorFile> parsed = read_cursor(bytes);
    if (!parsed) return windows_error(WINDOWS_SUCCESS, parsed.failure().text);
    return std::move(*parsed);
}

Result<CursorFile> posix::read_cursor_for_loading(const fs::path& file) {
    const auto bytes = read_cursor_bytes_for_loading(file);
    if (!bytes) return bytes.error();
    return parse_cursor_for_loading(*bytes);
}

Result<CursorHandle> NativePlatform::load_cursor_file(const fs::path& file) {
    const auto parsed = read_cursor_for_loading(file);
    if (!parsed) return parsed.error();
    std::error_code error;
    const auto handle = next_handle++;
    loaded_cursors()[handle] = fs::absolute(file, error);
    return static_cast<CursorHandle>(handle);
}

std::optional<Error> NativePlatform::replace_system_cursor(CursorHandle cursor, std::uint32_t id) {
    const auto found = loaded_cursors().find(static_cast<std::uintptr_t>(cursor));
    if (found == loaded_cursors().end()) return windows_error(WINDOWS_ERROR_INVALID_CURSOR_HANDLE);
    const auto system = system_cursor(id);
    if (!system) return windows_error(WINDOWS_ERROR_INVALID_PARAMETER);
    if (auto failed = prepare_desktop()) return failed;
    auto live = read_values(live_table_file());
    if (!live) return live.error();
    set_value(*live, std::string(system->scheme_value), found->second.string());
    if (auto failed = write_values(live_table_file(), *live)) return failed;
    // The system owns the cursor now.
    loaded_cursors().erase(found);
    return std::nullopt;
}

Result<CursorHandle> NativePlatform::copy_cursor(CursorHandle cursor) {
    const auto found = loaded_cursors().find(static_cast<std::uintptr_t>(cursor));
    if (found == loaded_cursors().end()) return windows_error(WINDOWS_ERROR_INVALID_CURSOR_HANDLE);
    const auto handle = next_handle++;
    loaded_cursors()[handle] = found->second;
    return static_cast<CursorHandle>(handle);
}

void NativePlatform::destroy_cursor(CursorHandle cursor) {
    loaded_cursors().erase(static_cast<std::uintptr_t>(cursor));
}

std::optional<Error> NativePlatform::reload_system_cursors() {
    if (auto failed = prepare_desktop()) return failed;
    const auto scheme = read_values(scheme_file());
    if (!scheme) return scheme.error();
    return write_values(live_table_file(), *scheme);
}

std::span<const std::uint32_t> NativePlatform::pointer_sizes() { return LINUX_POINTER_SIZES; }

// The simulated desktop has no pointer settings beside its scheme.
std::optional<std::uint32_t> NativePlatform::desktop_pointer_size() { return std::nullopt; }

}  // namespace quorvel::platform
