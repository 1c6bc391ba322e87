#pragma once

// What the browser and application tests share: a main window over the
// recording fake platform, scripted standard dialogs, and theme folders
// (the user's and the developer's) under the test's own folder.

#include "app/main_window.h"
#include "engine/diagnostics.h"
#include "tests/support/fake_platform.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/temp_folder.h"

#include <QColor>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace quorvel::testing {

class ThemeTest : public ::testing::Test {
protected:
    ThemeTest();

    // A real one-image cursor file of `colour`.
    std::filesystem::path write_cursor(const std::filesystem::path& file, QColor colour = QColor(0, 128, 255));
    std::filesystem::path write_png(const std::filesystem::path& file, QColor colour = QColor(255, 0, 0));
    std::filesystem::path write_text(const std::filesystem::path& file);
    // The ten developer cursors and the two animated ones, as shipped.
    void write_developer_theme();

    // A path under the user theme root or the developer folder; UTF-8 names.
    std::filesystem::path user_file(const std::string& theme, const std::string& name) const;
    std::filesystem::path developer_file(const std::string& name) const;

    TempFolder root;
    FakePlatform os;
    std::filesystem::path user_root;
    std::filesystem::path developer_folder;
    ScriptedDialogs dialogs;
    std::unique_ptr<QuorvelGUI> window;

private:
    platform::ScopedOverride use_os_{os};
    ScopedDialogs use_dialogs_{dialogs};
    DiagnosticCapture quiet_;
};

}  // namespace quorvel::testing
