// The X libraries are loaded when the program first talks to a display,
// not when it starts: the console program and a session without X never
// pay for them (nine shared objects, the larger part of the console's
// start-up), and a machine without them runs on the simulated desktop.
//
// The backend calls the functions below by their libraries' own names and
// types; each passes the call on to the library, found with dlopen. When a
// library or a function is missing, XOpenDisplay finds no display, so the
// backend is never chosen and the others are never reached; they answer as
// the library does when it fails.

#include <X11/Xcursor/Xcursor.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

#include <dlfcn.h>

namespace {

struct Libraries {
    void* x11 = nullptr;
    void* xcursor = nullptr;
    void* xfixes = nullptr;
    bool complete() const { return x11 && xcursor && xfixes; }
};

const Libraries& libraries() {
    static const Libraries loaded = [] {
        Libraries found;
        found.x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
        found.xcursor = dlopen("libXcursor.so.1", RTLD_NOW | RTLD_LOCAL);
        found.xfixes = dlopen("libXfixes.so.3", RTLD_NOW | RTLD_LOCAL);
        return found;
    }();
    return loaded;
}

template <typename Function>
Function* find(void* Libraries::*library, const char* name) {
    const Libraries& loaded = libraries();
    if (!loaded.complete()) return nullptr;
    return reinterpret_cast<Function*>(dlsym(loaded.*library, name));
}

}  // namespace

extern "C" {

Display* XOpenDisplay(_Xconst char* name) {
    static auto* const real = find<decltype(XOpenDisplay)>(&Libraries::x11, "XOpenDisplay");
    return real ? real(name) : nullptr;
}

int XCloseDisplay(Display* display) {
    static auto* const real = find<decltype(XCloseDisplay)>(&Libraries::x11, "XCloseDisplay");
    return real ? real(display) : 0;
}

int XSync(Display* display, Bool discard) {
    static auto* const real = find<decltype(XSync)>(&Libraries::x11, "XSync");
    return real ? real(display, discard) : 0;
}

int XFree(void* data) {
    static auto* const real = find<decltype(XFree)>(&Libraries::x11, "XFree");
    return real ? real(data) : 0;
}

int XFreeCursor(Display* display, Cursor cursor) {
    static auto* const real = find<decltype(XFreeCursor)>(&Libraries::x11, "XFreeCursor");
    return real ? real(display, cursor) : 0;
}

Atom XInternAtom(Display* display, _Xconst char* name, Bool only_if_exists) {
    static auto* const real = find<decltype(XInternAtom)>(&Libraries::x11, "XInternAtom");
    return real ? real(display, name, only_if_exists) : None;
}

int XGetErrorText(Display* display, int code, char* buffer, int length) {
    static auto* const real = find<decltype(XGetErrorText)>(&Libraries::x11, "XGetErrorText");
    if (real) return real(display, code, buffer, length);
    if (length > 0) buffer[0] = '\0';
    return 0;
}

int XChangeProperty(Display* display, Window window, Atom property, Atom type, int format, int mode,
                    _Xconst unsigned char* data, int elements) {
    static auto* const real = find<decltype(XChangeProperty)>(&Libraries::x11, "XChangeProperty");
    return real ? real(display, window, property, type, format, mode, data, elements) : 0;
}

int XGetWindowProperty(Display* display, Window window, Atom property, long offset, long length, Bool remove,
                       Atom wanted, Atom* type, int* format, unsigned long* items, unsigned long* bytes_after,
                       unsigned char** value) {
    static auto* const real = find<decltype(XGetWindowProperty)>(&Libraries::x11, "XGetWindowProperty");
    return real ? real(display, window, property, offset, length, remove, wanted, type, format, items, bytes_after, value)
                : BadImplementation;
}

XErrorHandler XSetErrorHandler(XErrorHandler handler) {
    static auto* const real = find<decltype(XSetErrorHandler)>(&Libraries::x11, "XSetErrorHandler");
    return real ? real(handler) : nullptr;
}

XIOErrorHandler XSetIOErrorHandler(XIOErrorHandler handler) {
    static auto* const real = find<decltype(XSetIOErrorHandler)>(&Libraries::x11, "XSetIOErrorHandler");
    return real ? real(handler) : nullptr;
}

void XSetIOErrorExitHandler(Display* display, XIOErrorExitHandler handler, void* user_data) {
    static auto* const real = find<decltype(XSetIOErrorExitHandler)>(&Libraries::x11, "XSetIOErrorExitHandler");
    if (real) real(display, handler, user_data);
}

void XFixesSetCursorName(Display* display, Cursor cursor, const char* name) {
    static auto* const real = find<decltype(XFixesSetCursorName)>(&Libraries::xfixes, "XFixesSetCursorName");
    if (real) real(display, cursor, name);
}

void XFixesChangeCursorByName(Display* display, Cursor source, const char* name) {
    static auto* const real = find<decltype(XFixesChangeCursorByName)>(&Libraries::xfixes, "XFixesChangeCursorByName");
    if (real) real(display, source, name);
}

char* XGetDefault(Display* display, _Xconst char* program, _Xconst char* option) {
    static auto* const real = find<decltype(XGetDefault)>(&Libraries::x11, "XGetDefault");
    return real ? real(display, program, option) : nullptr;
}

int XcursorGetDefaultSize(Display* display) {
    static auto* const real = find<decltype(XcursorGetDefaultSize)>(&Libraries::xcursor, "XcursorGetDefaultSize");
    return real ? real(display) : 0;
}

XcursorImage* XcursorImageCreate(int width, int height) {
    static auto* const real = find<decltype(XcursorImageCreate)>(&Libraries::xcursor, "XcursorImageCreate");
    return real ? real(width, height) : nullptr;
}

XcursorImages* XcursorImagesCreate(int size) {
    static auto* const real = find<decltype(XcursorImagesCreate)>(&Libraries::xcursor, "XcursorImagesCreate");
    return real ? real(size) : nullptr;
}

void XcursorImagesDestroy(XcursorImages* images) {
    static auto* const real = find<decltype(XcursorImagesDestroy)>(&Libraries::xcursor, "XcursorImagesDestroy");
    if (real) real(images);
}

XcursorComments* XcursorCommentsCreate(int size) {
    static auto* const real = find<decltype(XcursorCommentsCreate)>(&Libraries::xcursor, "XcursorCommentsCreate");
    return real ? real(size) : nullptr;
}

void XcursorCommentsDestroy(XcursorComments* comments) {
    static auto* const real = find<decltype(XcursorCommentsDestroy)>(&Libraries::xcursor, "XcursorCommentsDestroy");
    if (real) real(comments);
}

Cursor XcursorImagesLoadCursor(Display* display, const XcursorImages* images) {
    static auto* const real = find<decltype(XcursorImagesLoadCursor)>(&Libraries::xcursor, "XcursorImagesLoadCursor");
    return real ? real(display, images) : None;
}

XcursorImages* XcursorFilenameLoadImages(const char* file, int size) {
    static auto* const real = find<decltype(XcursorFilenameLoadImages)>(&Libraries::xcursor, "XcursorFilenameLoadImages");
    return real ? real(file, size) : nullptr;
}

XcursorImages* XcursorLibraryLoadImages(const char* library, const char* theme, int size) {
    static auto* const real = find<decltype(XcursorLibraryLoadImages)>(&Libraries::xcursor, "XcursorLibraryLoadImages");
    return real ? real(library, theme, size) : nullptr;
}

XcursorBool XcursorXcFileSave(XcursorFile* file, const XcursorComments* comments, const XcursorImages* images) {
    static auto* const real = find<decltype(XcursorXcFileSave)>(&Libraries::xcursor, "XcursorXcFileSave");
    return real ? real(file, comments, images) : XcursorFalse;
}

}  // extern "C"
