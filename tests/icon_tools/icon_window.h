#pragma once

// A main window on the recording fake and the scripted dialogs, with its
// places in a test folder: the application directory is root/app, so the work
// directory is root/app/Quorvel.

#include "app/main_window.h"
#include "engine/diagnostics.h"
#include "tests/support/fake_platform.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/temp_folder.h"

#include <QLabel>

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace quorvel::testing {

using Lines = std::vector<std::string>;

Lines lines_of(const std::string& text);

// Writes an icon file of one image per side given, each a flat colour.
std::filesystem::path write_ico(const std::filesystem::path& path, std::initializer_list<int> sides);

// Scripted dialogs that also note what the status line read while each
// message box was up.
class BoxWatchingDialogs : public ScriptedDialogs {
public:
    QLabel* status_label = nullptr;
    QStringList status_during_boxes;

    void information(QWidget* parent, const QString& title, const QString& text) override;
    void warning(QWidget* parent, const QString& title, const QString& text) override;
    void critical(QWidget* parent, const QString& title, const QString& text) override;
};

struct IconWindow {
    TempFolder root;
    FakePlatform os;
    platform::ScopedOverride use_os{os};
    BoxWatchingDialogs dialogs;
    ScopedDialogs use_dialogs{dialogs};
    std::unique_ptr<QuorvelGUI> window;
    std::filesystem::path work_dir;

    IconWindow();

    QString status() const { return window->status_label->text(); }

    // Runs `handler` on the window and returns the diagnostic lines it wrote.
    Lines run(void (QuorvelGUI::*handler)());
};

}  // namespace quorvel::testing
