// Linked into the fuzz targets that decode through Qt.

#include <QCoreApplication>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // Qt finds its image plugins (JPEG, GIF, ICO) through the application.
    static QCoreApplication application(*argc, *argv);
    return 0;
}
