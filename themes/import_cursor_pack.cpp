// The main window's ways in for a cursor pack: a drop, and a path on the
// command line. Neither needs the theme folder to exist beforehand.

#include "themes/theme_tools.h"

#include "app/tool_host.h"
#include "platform/utf8.h"
#include "themes/pack_import.h"

#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QTimer>

namespace quorvel::themes {

void import_and_browse(ToolHost& window, const std::filesystem::path& source) {
    if (const auto imported = import_cursor_pack(&window, source)) {
        window.status_label->setText(imported_pack_status(*imported));
        open_theme_browser(window, *imported);
    }
}

void open_command_line_pack(ToolHost& window, const std::vector<std::string>& arguments) {
    for (const std::string& argument : arguments) {
        if (argument.empty() || argument.front() == '-') continue;
        // As the system gave it, never through a QString: on Linux a name
        // need not be UTF-8.
        import_and_browse(window, platform::path_from_utf8(argument));
        return;
    }
}

bool carries_pack(const QMimeData& data) { return !dropped_paths(data).isEmpty(); }

void import_dropped_pack(ToolHost& window, QDropEvent& event) {
    const auto paths = dropped_paths(*event.mimeData());
    if (paths.isEmpty()) return;
    event.acceptProposedAction();
    // Out of the drop first, so the file manager that started it goes on.
    QTimer::singleShot(0, &window, [&window, source = paths.front()] { import_and_browse(window, source); });
}

}  // namespace quorvel::themes
