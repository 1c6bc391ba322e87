// The main window's ways in for a cursor pack: a drop, and a path on the
// command line. Neither needs the theme folder to exist beforehand.

#include "app/main_window.h"
#include "platform/utf8.h"
#include "themes/pack_import.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QTimer>

void QuorvelGUI::import_cursor_pack(const std::filesystem::path& source) {
    if (const auto imported = quorvel::import_cursor_pack(this, source)) {
        status_label->setText(quorvel::imported_pack_status(*imported));
        open_theme_browser(*imported);
    }
}

void QuorvelGUI::open_command_line_pack(const std::vector<std::string>& arguments) {
    for (const std::string& argument : arguments) {
        if (argument.empty() || argument.front() == '-') continue;
        // As the system gave it, never through a QString: on Linux a name
        // need not be UTF-8.
        import_cursor_pack(quorvel::platform::path_from_utf8(argument));
        return;
    }
}

void QuorvelGUI::dragEnterEvent(QDragEnterEvent* event) {
    if (!quorvel::dropped_paths(*event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void QuorvelGUI::dropEvent(QDropEvent* event) {
    const auto paths = quorvel::dropped_paths(*event->mimeData());
    if (paths.isEmpty()) return;
    event->acceptProposedAction();
    // Out of the drop first, so the file manager that started it goes on.
    QTimer::singleShot(0, this, [this, source = paths.front()] { import_cursor_pack(source); });
}
