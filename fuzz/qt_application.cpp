// Linked into the fuzz targets that decode through the window's path (the
// engine's decoders, then Qt's image plug-ins): Qt finds its plug-ins
// through an application object.

#include <QCoreApplication>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static QCoreApplication application(*argc, *argv);
    return 0;
}
