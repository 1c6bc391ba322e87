// Loading cursor files into X cursor images and replacing a kind's cursors
// live, with the error codes the Windows calls give.

#include "platform/cursor_loading.h"
#include "platform/posix/desktop.h"
#include "formats/xcursor_names.h"
#include "platform/x11/desktop.h"
#include "platform/x11/live.h"

namespace quorvel::platform {

using namespace posix;

X11Desktop::X11Desktop(std::unique_ptr<x11::Connection> connection) : connection_(std::move(connection)) {}

Result<CursorHandle> X11Desktop::load_cursor_file(const std::filesystem::path& file) {
    const auto parsed = read_cursor_for_loading(file);
    if (!parsed) return parsed.error();
    if (auto lost = connection_->begin()) return *lost;
    const int size = connection_->cursor_size();
    if (auto lost = connection_->finish()) return *lost;
    auto images = x11::live_images(*parsed, size);
    if (!images) return images.error();
    const auto handle = next_handle_++;
    loaded_[handle] = std::shared_ptr<const XcursorImages>(std::move(*images));
    return static_cast<CursorHandle>(handle);
}

std::optional<Error> X11Desktop::replace_system_cursor(CursorHandle cursor, std::uint32_t id) {
    const auto found = loaded_.find(static_cast<std::uintptr_t>(cursor));
    if (found == loaded_.end()) return windows_error(WINDOWS_ERROR_INVALID_CURSOR_HANDLE);
    const auto names = x_cursor_names(id);
    if (names.empty()) return windows_error(WINDOWS_ERROR_INVALID_PARAMETER);
    if (auto lost = connection_->begin()) return lost;
    std::optional<Error> failed;
    for (const char* name : names) {
        if (!failed) failed = x11::change_cursors_named(*connection_, *found->second, name);
    }
    if (auto finished = connection_->finish(); finished && !failed) failed = finished;
    if (failed) return failed;
    // The desktop owns the cursor now.
    loaded_.erase(found);
    return std::nullopt;
}

Result<CursorHandle> X11Desktop::copy_cursor(CursorHandle cursor) {
    const auto found = loaded_.find(static_cast<std::uintptr_t>(cursor));
    if (found == loaded_.end()) return windows_error(WINDOWS_ERROR_INVALID_CURSOR_HANDLE);
    const auto handle = next_handle_++;
    loaded_[handle] = found->second;
    return static_cast<CursorHandle>(handle);
}

void X11Desktop::destroy_cursor(CursorHandle cursor) { loaded_.erase(static_cast<std::uintptr_t>(cursor)); }

}  // namespace quorvel::platform
