#pragma once

// The main window for one handler test: the platform faked with every fixed
// place inside the test's folder, the standard dialogs scripted, and the
// diagnostic stream captured from the window's construction on.

#include "app/main_window.h"
#include "engine/diagnostics.h"
#include "tests/support/fake_platform.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/temp_folder.h"

#include <QLabel>

#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

namespace quorvel::testing {

// Notes the status line each time a handler reaches the system's cursors or
// the temporary folder, that is, while its long step runs.
class StatusWatchingPlatform : public FakePlatform {
public:
    QLabel* status = nullptr;
    QStringList status_seen;
    // Paid for every temporary file: stretches work made of many small files
    // past the moment its progress dialog comes up.
    std::chrono::milliseconds temp_dir_delay{0};

    platform::Result<platform::CursorHandle> load_cursor_file(const std::filesystem::path& file) override {
        note();
        return FakePlatform::load_cursor_file(file);
    }
    std::optional<platform::Error> reload_system_cursors() override {
        note();
        return FakePlatform::reload_system_cursors();
    }
    std::filesystem::path temp_dir() override {
        note();
        std::this_thread::sleep_for(temp_dir_delay);
        return FakePlatform::temp_dir();
    }

private:
    void note() {
        if (status) status_seen << status->text();
    }
};

struct ToolWindow {
    TempFolder root;
    StatusWatchingPlatform os;
    platform::ScopedOverride use_os{os};
    ScriptedDialogs dialogs;
    ScopedDialogs use_dialogs{dialogs};
    DiagnosticCapture console;
    std::unique_ptr<QuorvelGUI> window;

    ToolWindow() {
        for (const char* folder : {"app", "temp", "home"}) std::filesystem::create_directories(root / folder);
        os.executable = root / "app" / "quorvel";
        os.temp = root / "temp";
        os.home = root / "home";
        window = std::make_unique<QuorvelGUI>();
        os.status = window->status_label;
        handlers_start_ = console.text().size();
    }

    std::filesystem::path work_dir() const { return root / "app" / "Quorvel"; }
    QString status() const { return window->status_label->text(); }
    // What the diagnostic stream received after the window was built.
    std::string handler_console() const { return console.text().substr(handlers_start_); }

private:
    std::size_t handlers_start_ = 0;
};

inline QString text_of(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

}  // namespace quorvel::testing
