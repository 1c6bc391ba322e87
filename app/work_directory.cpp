// The shell's own handlers: the work directory and restarting the program.

#include "app/application_paths.h"
#include "app/dialogs.h"
#include "app/main_window.h"
#include "app/start_arguments.h"
#include "engine/diagnostics.h"
#include "platform/files.h"
#include "platform/utf8.h"
#include "platform/platform.h"

#include <filesystem>
#include <optional>
#include <vector>

namespace fs = std::filesystem;
using quorvel::diagnostic;
using quorvel::platform::utf8_of;

namespace {

// Makes `folder` exist and proves it writable; the failure's text otherwise.
std::optional<std::string> prepare_candidate(const fs::path& folder) {
    std::error_code error;
    if (!fs::exists(folder, error)) {
        fs::create_directories(folder, error);
        if (error) return error.message();
    }
    // Before the probe, which would write into another user's folder.
    if (auto failure = quorvel::platform::check_own_folder(folder)) return failure->message;
    if (auto failure = quorvel::platform::probe_write(folder / "test_write.txt", "test")) return failure->message;
    return std::nullopt;
}

// The places the work directory may be in, in order. The folder an installed
// program's resources come from belongs to the package, and a temporary
// folder every user shares is open to them and emptied at boot: what is
// saved in "Output" must stay the user's.
std::vector<fs::path> candidates() {
    auto& os = quorvel::platform::os();
    std::vector<fs::path> places;
    if (!quorvel::runs_installed()) places.push_back(quorvel::application_directory() / "Quorvel");
    if (!os.temp_dir_is_shared()) places.push_back(os.temp_dir() / "Quorvel");
    places.push_back(os.home_dir() / "Quorvel");
    return places;
}

}  // namespace

QString QuorvelGUI::create_work_directory() {
    std::optional<fs::path> chosen;
    for (const auto& candidate : candidates()) {
        if (const auto failure = prepare_candidate(candidate)) {
            diagnostic("尝试创建目录 " + utf8_of(candidate) + " 失败: " + *failure);
            continue;
        }
        chosen = candidate;
        diagnostic("成功创建工作目录: " + utf8_of(candidate));
        break;
    }
    if (!chosen) {
        // The last resort is taken untested: the window must come up regardless.
        auto& os = quorvel::platform::os();
        if (os.temp_dir_is_shared()) {
            chosen = os.home_dir();
            diagnostic("使用主目录作为工作目录: " + utf8_of(*chosen));
        } else {
            chosen = os.temp_dir();
            diagnostic("使用临时目录作为工作目录: " + utf8_of(*chosen));
        }
    }

    for (const char* name : {"Cursors", "Images", "Output"}) {
        const fs::path subfolder = *chosen / name;
        std::error_code error;
        if (!fs::exists(subfolder, error)) {
            fs::create_directories(subfolder, error);
        } else if (!fs::is_directory(subfolder, error)) {
            // A file in the folder's place is no subfolder: report it, not success.
            error = std::make_error_code(std::errc::file_exists);
        }
        if (error) {
            diagnostic("创建子目录 " + utf8_of(subfolder) + " 失败: " + error.message());
        } else {
            diagnostic("成功创建子目录: " + utf8_of(subfolder));
        }
    }
    return quorvel::qstring_of(*chosen);
}

void QuorvelGUI::open_work_directory() {
    const fs::path folder = quorvel::path_of(work_dir);
    std::error_code error;
    if (fs::exists(folder, error)) {
        quorvel::platform::os().open_folder(folder);
    } else {
        quorvel::dialogs().warning(this, QStringLiteral("错误"), QStringLiteral("工作文件夹不存在！"));
    }
}

void QuorvelGUI::restart_application() {
    const auto answer = quorvel::dialogs().question(this, QStringLiteral("确认重启"),
                                                    QStringLiteral("确定要重启应用程序吗？"),
                                                    QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer != QMessageBox::Yes) return;

    close();
    // The new run names itself once and gets Qt's options again; a pack this
    // run was opened with is not opened again.
    const fs::path executable = quorvel::platform::os().executable_path();
    std::vector<std::string> arguments{utf8_of(executable)};
    const auto& options = quorvel::start_arguments().qt_options;
    arguments.insert(arguments.end(), options.begin(), options.end());
    quorvel::platform::os().replace_process(executable, arguments);
}
