// Entry point of the Qt test programs: one QApplication for all tests, on the
// offscreen platform unless the environment asks for another, with the
// remembered choices (QSettings) kept in a folder of the run's own, never in
// the user's settings; images read as the window reads them, Qt's image
// plug-ins after the engine's own decoders.

#include "app/qt_images.h"
#include "app/qt_messages.h"
#include "app/qt_translation.h"
#include "app/start_arguments.h"
#include "platform/platform.h"

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <vector>

namespace {

// Each test starts as a first run does, with nothing remembered.
class ForgetSettings : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { QSettings().clear(); }
};

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    quorvel::quiet_shadow_property_warnings();
    ::testing::InitGoogleTest(&argc, argv);
    // As the program does, so that a restart passes on what Qt took.
    const std::vector<char*> given(argv, argv + argc);
    QApplication app(argc, argv);
    quorvel::keep_start_arguments(
        quorvel::sort_start_arguments(given, argc, argv, quorvel::platform::process_arguments()));
    // Qt's standard buttons speak Chinese, as in the program.
    quorvel::install_qt_translation();
    QApplication::setOrganizationName(QStringLiteral("Quorvel"));
    QApplication::setApplicationName(QStringLiteral("Quorvel tests"));
    const QTemporaryDir settings;
    if (!settings.isValid()) return 2;
    // The native format would be the registry on Windows, which no path moves.
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope, settings.path());
    ::testing::UnitTest::GetInstance()->listeners().Append(new ForgetSettings);
    return RUN_ALL_TESTS();
}
