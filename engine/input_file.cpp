#include "engine/input_file.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

namespace quorvel {

namespace fs = std::filesystem;

namespace {

Failure refused(int code, std::string text) {
    const FailureKind kind = code == EACCES || code == EPERM ? FailureKind::access_denied : FailureKind::refused_by_system;
    return fail(kind, std::move(text), code);
}

}  // namespace

InputFile read_input_file(const fs::path& path, std::uintmax_t max_bytes) {
    std::error_code error;
    const auto status = fs::status(path, error);
    if (error == std::errc::no_such_file_or_directory) return fail(FailureKind::not_found, "File not found", error.value());
    if (error) return refused(error.value(), error.message());
    if (fs::is_directory(status)) return fail(FailureKind::unsupported, "it is a folder, not a file");
    if (!fs::is_regular_file(status)) return fail(FailureKind::unsupported, "it is not a regular file");
    const auto size = fs::file_size(path, error);
    if (error) return refused(error.value(), error.message());
    if (size > max_bytes) {
        return fail(FailureKind::too_large, "the file is larger than " + std::to_string(max_bytes >> 20) + " MB");
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) return refused(errno, std::strerror(errno));
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size));
    // A file that shrank under us is read as far as it goes; one that grew is
    // taken at the size it had, never beyond the limit.
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    if (in.bad()) return refused(errno, std::strerror(errno));
    return bytes;
}

}  // namespace quorvel
