#include "engine/input_file.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

namespace quorvel {

namespace fs = std::filesystem;

InputFile read_input_file(const fs::path& path, std::uintmax_t max_bytes) {
    std::error_code error;
    const auto status = fs::status(path, error);
    if (error) return {{}, error == std::errc::no_such_file_or_directory ? "File not found" : error.message()};
    if (fs::is_directory(status)) return {{}, "it is a folder, not a file"};
    if (!fs::is_regular_file(status)) return {{}, "it is not a regular file"};
    const auto size = fs::file_size(path, error);
    if (error) return {{}, error.message()};
    if (size > max_bytes) {
        return {{}, "the file is larger than " + std::to_string(max_bytes >> 20) + " MB"};
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) return {{}, std::strerror(errno)};
    InputFile file;
    file.bytes.resize(static_cast<std::size_t>(size));
    in.read(reinterpret_cast<char*>(file.bytes.data()), static_cast<std::streamsize>(size));
    // A file that shrank under us is read as far as it goes; one that grew is
    // taken at the size it had, never beyond the limit.
    file.bytes.resize(static_cast<std::size_t>(in.gcount()));
    if (in.bad()) return {{}, std::strerror(errno)};
    return file;
}

}  // namespace quorvel
