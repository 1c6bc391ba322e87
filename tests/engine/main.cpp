// The engine is tested as the window uses it, Qt's image plug-ins read after
// its own decoders; they are found through the application object, so the
// tests run inside one, on the offscreen platform.

#include "app/qt_images.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
