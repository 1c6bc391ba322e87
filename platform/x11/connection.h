#pragma once

// One connection to an X display for the desktop backend. Xlib ends the
// process when the server goes away or answers a request with an error; on
// this connection both become Error values instead, so a display that closes
// in the middle of the work fails that work and nothing else.

#include "platform/error.h"

#include <X11/Xlib.h>

#include <memory>
#include <optional>
#include <string>

namespace quorvel::platform::x11 {

class Connection {
public:
    // Nothing when no display of that name can be opened; an empty name is
    // the DISPLAY variable's.
    static std::unique_ptr<Connection> open(const std::string& name);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    Display* display() const { return display_; }
    Window root() const { return DefaultRootWindow(display_); }

    // Requests made between begin() and finish() report their first protocol
    // error, or the lost display, through finish(), which waits for the server
    // to have handled every one of them. A begin() that fails (the display is
    // already lost) needs no finish().
    std::optional<Error> begin();
    std::optional<Error> finish();

    // The display's resource database (RESOURCE_MANAGER on the first
    // screen's root window) as it is now; Xlib's own copy is the one the
    // connection found when it opened.
    std::string resources();
    void set_resources(const std::string& text);

    // The cursor size a new client of this display takes, as libXcursor
    // works it out for it.
    int cursor_size();

private:
    explicit Connection(Display* display);
    static int on_error(Display* display, XErrorEvent* event);
    static int on_io_error(Display* display);
    static void on_lost(Display* display, void* connection);
    Error lost_error() const;

    Display* display_;
    bool lost_ = false;
    std::optional<Error> first_error_;
    XErrorHandler outer_handler_ = nullptr;
};

}  // namespace quorvel::platform::x11
