// A plain X client, started afresh by the tests: it loads one cursor by name
// the way Xlib programs do through libXcursor (the theme and size the display
// and the environment give it) and prints what it got:
//   width height xhot yhot
//   one premultiplied ARGB pixel per line, in hex
// It exits with 1 when the theme has no such cursor, as such a program then
// falls back to the core cursor font, and with 2 when no display opens.

#include <X11/Xcursor/Xcursor.h>
#include <X11/Xlib.h>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s CURSOR-NAME\n", argv[0]);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) return 2;
    XcursorImages* images = XcursorLibraryLoadImages(argv[1], XcursorGetTheme(display), XcursorGetDefaultSize(display));
    if (!images) {
        XCloseDisplay(display);
        return 1;
    }
    const XcursorImage& image = *images->images[0];
    std::printf("%u %u %u %u\n", image.width, image.height, image.xhot, image.yhot);
    for (unsigned i = 0; i < image.width * image.height; ++i) std::printf("%08x\n", image.pixels[i]);
    XcursorImagesDestroy(images);
    XCloseDisplay(display);
    return 0;
}
