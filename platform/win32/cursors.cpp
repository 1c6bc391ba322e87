// The desktop's system cursors (user32).

#include "platform/native_platform.h"
#include "platform/win32/text.h"

#include <map>

// Exported by user32 but declared in no header: an animated cursor's step
// count and the display rate of one step.
extern "C" HCURSOR WINAPI GetCursorFrameInfo(HCURSOR cursor, DWORD reserved, DWORD step, DWORD* rate_jiffies,
                                             DWORD* steps);

namespace quorvel::platform {

using namespace win32;

namespace {

HCURSOR to_native(CursorHandle cursor) { return reinterpret_cast<HCURSOR>(static_cast<std::uintptr_t>(cursor)); }

CursorHandle from_native(HANDLE cursor) { return static_cast<CursorHandle>(reinterpret_cast<std::uintptr_t>(cursor)); }

// The file behind each animated cursor this process holds, for its copies.
std::map<HCURSOR, std::filesystem::path>& animated_files() {
    static std::map<HCURSOR, std::filesystem::path> files;
    return files;
}

bool animated(HCURSOR cursor) {
    DWORD rate = 0, steps = 0;
    return GetCursorFrameInfo(cursor, 0, 0, &rate, &steps) && steps > 1;
}

}  // namespace

Result<CursorHandle> NativePlatform::load_cursor_file(const std::filesystem::path& file) {
    HCURSOR cursor = LoadCursorFromFileW(file.c_str());
    if (!cursor) return error_for(GetLastError());
    if (animated(cursor)) animated_files()[cursor] = file;
    return from_native(cursor);
}

Result<CursorHandle> NativePlatform::copy_cursor(CursorHandle cursor) {
    // CopyImage keeps one frame of an animated cursor (Wine's copy shows a
    // still first step), so an animation is loaded again from its file; any
    // other cursor is copied without reading the file.
    const auto file = animated_files().find(to_native(cursor));
    if (file != animated_files().end()) return load_cursor_file(file->second);
    HANDLE copy = CopyImage(to_native(cursor), IMAGE_CURSOR, 0, 0, 0);
    if (!copy) return error_for(GetLastError());
    return from_native(copy);
}

std::optional<Error> NativePlatform::replace_system_cursor(CursorHandle cursor, std::uint32_t id) {
    // Cleared first, so a refusal that sets no code reads as 0, not as the
    // leftover of an earlier call.
    SetLastError(0);
    if (!SetSystemCursor(to_native(cursor), id)) return error_for(GetLastError());
    // The system owns the cursor now, and may hand its handle value out again.
    animated_files().erase(to_native(cursor));
    return std::nullopt;
}

void NativePlatform::destroy_cursor(CursorHandle cursor) {
    animated_files().erase(to_native(cursor));
    DestroyCursor(to_native(cursor));
}

std::optional<Error> NativePlatform::reload_system_cursors() {
    if (SystemParametersInfoW(SPI_SETCURSORS, 0, nullptr, SPIF_SENDCHANGE)) return std::nullopt;
    return error_for(GetLastError());
}

std::span<const std::uint32_t> NativePlatform::pointer_sizes() { return WINDOWS_POINTER_SIZES; }

// CursorBaseSize is the system's own pointer size setting.
std::optional<std::uint32_t> NativePlatform::desktop_pointer_size() { return std::nullopt; }

}  // namespace quorvel::platform
