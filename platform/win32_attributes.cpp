#include "platform/native_platform.h"
#include "platform/win32_text.h"

namespace quorvel::platform {

using namespace win32;

Result<std::uint32_t> NativePlatform::file_attributes(const std::filesystem::path& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return error_for(GetLastError());
    return std::uint32_t{attributes};
}

std::optional<Error> NativePlatform::set_file_attributes(const std::filesystem::path& path, std::uint32_t attributes) {
    if (SetFileAttributesW(path.c_str(), attributes)) return std::nullopt;
    return error_for(GetLastError());
}

}  // namespace quorvel::platform
