// Linked into the fuzz targets that decode through the window's path: the
// engine's decoders, then Qt's image plug-ins.

#include "app/qt_images.h"

#include <QCoreApplication>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // Qt finds its image plug-ins through the application.
    static QCoreApplication application(*argc, *argv);
    return 0;
}
