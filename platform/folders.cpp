/*
 * Makes a folder with its missing parents, telling an existing one from a new one.
 */
#include "platform/files.h"

#include <system_error>

namespace quorvel::platform {

Result<bool> make_folder(const std::filesystem::path& folder) {
    std::error_code error;
    // A failed check reads as absent; create_directories then overwrites `error`, so its outcome
    // decides.
    const bool existed = std::filesystem::exists(folder, error);
    if (!existed) {
        std::filesystem::create_directories(folder, error);
    } else if (!std::filesystem::is_directory(folder, error)) {
        error = std::make_error_code(std::errc::file_exists);
    }
    if (!error) return existed;
    return Error{error.value(), error.message(), kind_of(error)};
}

}  // namespace quorvel::platform
