// The desktop's system cursors (user32).

#include "platform/native_platform.h"
#include "platform/win32_text.h"

namespace quorvel::platform {

using namespace win32;

namespace {

HCURSOR to_native(CursorHandle cursor) { return reinterpret_cast<HCURSOR>(static_cast<std::uintptr_t>(cursor)); }

}  // namespace

Result<CursorHandle> NativePlatform::load_cursor_file(const std::filesystem::path& file) {
    HCURSOR cursor = LoadCursorFromFileW(file.c_str());
    if (!cursor) return error_for(GetLastError());
    return static_cast<CursorHandle>(reinterpret_cast<std::uintptr_t>(cursor));
}

std::optional<Error> NativePlatform::replace_system_cursor(CursorHandle cursor, std::uint32_t id) {
    // Cleared first, so a refusal that sets no code reads as 0, not as the
    // leftover of an earlier call.
    SetLastError(0);
    if (SetSystemCursor(to_native(cursor), id)) return std::nullopt;
    return error_for(GetLastError());
}

Result<CursorHandle> NativePlatform::copy_cursor(CursorHandle cursor) {
    // What the system's own cursor settings do before each SetSystemCursor:
    // the copy keeps every frame and rate of an animated cursor.
    HANDLE copy = CopyImage(to_native(cursor), IMAGE_CURSOR, 0, 0, 0);
    if (!copy) return error_for(GetLastError());
    return static_cast<CursorHandle>(reinterpret_cast<std::uintptr_t>(copy));
}

void NativePlatform::destroy_cursor(CursorHandle cursor) { DestroyCursor(to_native(cursor)); }

std::optional<Error> NativePlatform::reload_system_cursors() {
    if (SystemParametersInfoW(SPI_SETCURSORS, 0, nullptr, SPIF_SENDCHANGE)) return std::nullopt;
    return error_for(GetLastError());
}

}  // namespace quorvel::platform
