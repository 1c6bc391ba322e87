// A plain X client, started afresh by the tests: it loads one cursor by name
// the way Xlib programs do through libXcursor (the theme and size the display
// and the environment give it, or the ones named after the cursor's name)
// and prints every image it got, each as
//   width height xhot yhot delay
//   one premultiplied ARGB pixel per line, in hex
// It exits with 1 when the theme has no such cursor, as such a program then
// falls back to the core cursor font, and with 2 when no display opens.

#include <X11/Xcursor/Xcursor.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 2 && argc != 4) {
        std::fprintf(stderr, "usage: %s CURSOR-NAME [THEME SIZE]\n", argv[0]);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) return 2;
    const char* theme = argc == 4 ? argv[2] : XcursorGetTheme(display);
    const int size = argc == 4 ? std::atoi(argv[3]) : XcursorGetDefaultSize(display);
    XcursorImages* images = XcursorLibraryLoadImages(argv[1], theme, size);
    if (!images) {
        XCloseDisplay(display);
        return 1;
    }
    for (int n = 0; n < images->nimage; ++n) {
        const XcursorImage& image = *images->images[n];
        std::printf("%u %u %u %u %u\n", image.width, image.height, image.xhot, image.yhot, image.delay);
        for (unsigned i = 0; i < image.width * image.height; ++i) std::printf("%08x\n", image.pixels[i]);
    }
    XcursorImagesDestroy(images);
    XCloseDisplay(display);
    return 0;
}
