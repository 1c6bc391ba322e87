#pragma once

// The Linux desktop backend: the stand-in, with the cursor operations acting
// on a real X display. Live replacement changes every cursor that carries one
// of a kind's X names, in every client (XFixes' change by name); a reload
// turns the cursor scheme into the Quorvel Xcursor theme, makes it the user's
// theme and applies it live, or, with an empty scheme, puts back the theme
// that was there before.

#include "platform/native_platform.h"
#include "platform/x11/connection.h"
#include "platform/x11/cursor_images.h"
#include "platform/x11/theme.h"

#include <map>
#include <memory>
#include <string>

namespace quorvel::platform {

class X11Desktop final : public NativePlatform {
public:
    explicit X11Desktop(std::unique_ptr<x11::Connection> connection);
    ~X11Desktop() override;
    X11Desktop(const X11Desktop&) = delete;
    X11Desktop& operator=(const X11Desktop&) = delete;

    Result<CursorHandle> load_cursor_file(const std::filesystem::path& file) override;
    std::optional<Error> replace_system_cursor(CursorHandle cursor, std::uint32_t id) override;
    Result<CursorHandle> copy_cursor(CursorHandle cursor) override;
    void destroy_cursor(CursorHandle cursor) override;
    std::optional<Error> reload_system_cursors() override;
    // Makes the theme's cursors, which is what takes a reload long, ahead of
    // it in a folder of their own; the next reload takes them from there.
    Prepared prepare_reload(const std::vector<SchemeCursor>& cursors, const Progress& progress) override;
    bool cursor_read_ahead(const std::filesystem::path& file) override;
    std::optional<std::string> cursor_change_note() override { return change_note_; }
    // The size libXcursor gives every X program by a setting, else the one
    // GNOME's or KDE's own settings give the pointer.
    std::optional<std::uint32_t> desktop_pointer_size() override;

private:
    std::unique_ptr<x11::Connection> connection_;
    // Copies of a cursor share its images, which nothing changes once loaded.
    std::map<std::uintptr_t, std::shared_ptr<const XcursorImages>> loaded_;
    // Handles are never 0, which stands for a failed load.
    std::uintptr_t next_handle_ = 0x10000;
    // What prepare_reload made, until a reload has taken it.
    std::optional<x11::MadeAhead> made_ahead_;
    // The folders of icons that did not exist before it was made.
    std::vector<std::filesystem::path> folders_made_ahead_;
    void drop_made_ahead();
    std::optional<std::string> change_note_;
};

// The desktop backend on the display `display_name` (empty: $DISPLAY), or
// nothing when QUORVEL_DESKTOP=simulated asks for the stand-in or no display
// opens.
std::unique_ptr<Platform> open_desktop_backend(const std::string& display_name = {});

}  // namespace quorvel::platform
