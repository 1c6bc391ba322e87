#include "platform/x11/live.h"

#include "platform/posix/support.h"
#include "platform/x11/cursor_images.h"
#include "formats/xcursor_names.h"
#include "platform/x11/settings_text.h"

#include <X11/extensions/Xfixes.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace quorvel::platform::x11 {

std::optional<Error> change_cursors_named(Connection& connection, const XcursorImages& images, std::string_view name) {
    Display* display = connection.display();
    const Cursor cursor = XcursorImagesLoadCursor(display, &images);
    if (cursor == None) return posix::errno_error(ENOMEM);
    const std::string text(name);
    XFixesSetCursorName(display, cursor, text.c_str());
    XFixesChangeCursorByName(display, cursor, text.c_str());
    // The changed cursors hold on to the new one; our handle is not needed.
    XFreeCursor(display, cursor);
    return std::nullopt;
}

std::optional<std::string> active_theme(Connection& connection) {
    if (const char* variable = std::getenv("XCURSOR_THEME"); variable && *variable) return std::string(variable);
    return resource_value(connection.resources(), "Xcursor.theme");
}

void apply_theme_live(Connection& connection, const std::optional<std::string>& theme) {
    const int size = connection.cursor_size();
    const char* theme_name = theme ? theme->c_str() : nullptr;
    for (const auto& row : X_CURSOR_NAMES) {
        std::vector<CursorImages> provided;
        const XcursorImages* fallback = nullptr;
        for (const char* name : row.list()) {
            provided.emplace_back(XcursorLibraryLoadImages(name, theme_name, size));
            if (!fallback && provided.back()) fallback = provided.back().get();
        }
        if (!fallback) continue;
        for (std::size_t i = 0; i < provided.size(); ++i) {
            // Protocol errors and a lost display come back through finish().
            (void)change_cursors_named(connection, provided[i] ? *provided[i] : *fallback, row.list()[i]);
        }
    }
}

}  // namespace quorvel::platform::x11
