#include "platform/x11/connection.h"

#include <X11/Xatom.h>
#include <X11/Xcursor/Xcursor.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <set>

namespace quorvel::platform::x11 {

namespace {

// Xlib's handlers are process-wide; these are the connections whose errors
// this file handles, and the handlers that were there before for the rest.
std::set<Display*>& our_displays() {
    static std::set<Display*> displays;
    return displays;
}
XIOErrorHandler outer_io_handler = nullptr;
Connection* trapping = nullptr;

}  // namespace

std::unique_ptr<Connection> Connection::open(const std::string& name) {
    Display* display = XOpenDisplay(name.empty() ? nullptr : name.c_str());
    if (!display) return nullptr;
    static std::once_flag io_handler_set;
    std::call_once(io_handler_set, [] { outer_io_handler = XSetIOErrorHandler(&Connection::on_io_error); });
    auto connection = std::unique_ptr<Connection>(new Connection(display));
    our_displays().insert(display);
    XSetIOErrorExitHandler(display, &Connection::on_lost, connection.get());
    return connection;
}

Connection::Connection(Display* display) : display_(display) {}

Connection::~Connection() {
    our_displays().erase(display_);
    XCloseDisplay(display_);
}

int Connection::on_io_error(Display* display) {
    // Returning hands over to the connection's exit handler, which for ours
    // only marks the connection lost.
    if (our_displays().contains(display)) return 0;
    return outer_io_handler ? outer_io_handler(display) : 0;
}

void Connection::on_lost(Display*, void* connection) { static_cast<Connection*>(connection)->lost_ = true; }

int Connection::on_error(Display* display, XErrorEvent* event) {
    if (trapping && trapping->display_ == display) {
        if (!trapping->first_error_) {
            std::array<char, 256> text{};
            XGetErrorText(display, event->error_code, text.data(), static_cast<int>(text.size()));
            trapping->first_error_ = Error{event->error_code, text.data(), false};
        }
        return 0;
    }
    return trapping && trapping->outer_handler_ ? trapping->outer_handler_(display, event) : 0;
}

Error Connection::lost_error() const {
    return Error{ENOTCONN, "the connection to the X display was lost", false};
}

std::optional<Error> Connection::begin() {
    if (lost_) return lost_error();
    first_error_.reset();
    outer_handler_ = XSetErrorHandler(&Connection::on_error);
    trapping = this;
    return std::nullopt;
}

std::optional<Error> Connection::finish() {
    XSync(display_, False);
    XSetErrorHandler(outer_handler_);
    trapping = nullptr;
    if (lost_) return lost_error();
    return first_error_;
}

std::string Connection::resources() {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long left = 0;
    unsigned char* data = nullptr;
    const Atom property = XInternAtom(display_, "RESOURCE_MANAGER", False);
    // The whole property in one reply: the length is counted in 32-bit units.
    const int status = XGetWindowProperty(display_, root(), property, 0, 1L << 24, False, XA_STRING, &type, &format,
                                          &count, &left, &data);
    std::string text;
    if (status == Success && data && type == XA_STRING && format == 8) text.assign(reinterpret_cast<char*>(data), count);
    if (data) XFree(data);
    return text;
}

void Connection::set_resources(const std::string& text) {
    const Atom property = XInternAtom(display_, "RESOURCE_MANAGER", False);
    XChangeProperty(display_, root(), property, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
}

int Connection::cursor_size() {
    // libXcursor settles a connection's size the first time it is asked and
    // reads the resources Xlib fetched when the connection opened; a
    // connection of its own sees them as a program started now does.
    const auto fresh = open(DisplayString(display_));
    return XcursorGetDefaultSize(fresh ? fresh->display() : display_);
}

}  // namespace quorvel::platform::x11
