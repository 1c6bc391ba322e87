/*
 * Simulates a file drop on a Qt widget and samples cursor colours for tests. The drop is sent
 * straight to the widget as Qt events, without X drag traffic. The two samplers take the same
 * pixel, row height / 2 and column width / 2, one from the cursor X is showing and one from the
 * theme's own frames, so a shown colour can be looked up among the frame colours.
 */
#include "tests/platform/x11/desktop_actions.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QWidget>
#include <QUrl>
#include <gtest/gtest.h>

#include <X11/Xcursor/Xcursor.h>
#include <X11/extensions/Xfixes.h>

namespace quorvel::testing {

void drop_path(QWidget& target, const std::filesystem::path& path, QPoint at) {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(path.string()))});
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&target, &enter);
    // ASSERT_TRUE returns from this function at once, so a widget that refuses the drag gets no
    // drop event.
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent dropped(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&target, &dropped);
}

std::uint32_t pointer_centre_for(const char* name) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return 0;
    const Cursor cursor = XcursorLibraryLoadCursor(display, name);
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    const Window window = XCreateWindow(display, DefaultRootWindow(display), 0, 0, 1366, 768, 0, CopyFromParent,
                                        InputOnly, CopyFromParent, CWOverrideRedirect, &attributes);
    XDefineCursor(display, window, cursor);
    XMapRaised(display, window);
    XWarpPointer(display, None, window, 0, 0, 0, 0, 400, 300);
    XSync(display, False);
    std::uint32_t pixel = 0;
    if (XFixesCursorImage* shown = XFixesGetCursorImage(display)) {
        // XFixes stores each 32-bit pixel in an unsigned long, row by row: for a 24 by 24 cursor
        // the index is 12 * 24 + 12 = 300.
        pixel = static_cast<std::uint32_t>(shown->pixels[(shown->height / 2) * shown->width + shown->width / 2]);
        XFree(shown);
    }
    XDestroyWindow(display, window);
    if (cursor) XFreeCursor(display, cursor);
    XCloseDisplay(display);
    return pixel;
}

std::vector<std::uint32_t> theme_frame_centres(const char* name, const char* theme, int size) {
    std::vector<std::uint32_t> centres;
    XcursorImages* images = XcursorLibraryLoadImages(name, theme, size);
    if (!images) return centres;
    for (int i = 0; i < images->nimage; ++i) {
        const XcursorImage* image = images->images[i];
        centres.push_back(image->pixels[(image->height / 2) * image->width + image->width / 2]);
    }
    XcursorImagesDestroy(images);
    return centres;
}

}  // namespace quorvel::testing
