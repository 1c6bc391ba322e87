// The window's buttons and its ways in for a cursor pack, each handed to the
// tool folder that does the work.

#include "app/main_window.h"
#include "cursor_tools/cursor_tools.h"
#include "icon_tools/icon_tools.h"
#include "theme_studio/open_theme_studio.h"
#include "themes/theme_tools.h"

#include <QDragEnterEvent>
#include <QDropEvent>

namespace cursors = quorvel::cursor_tools;
namespace icons = quorvel::icon_tools;
namespace themes = quorvel::themes;

void QuorvelGUI::set_custom_cursor() { cursors::set_custom_cursor(*this); }
void QuorvelGUI::restore_default_cursor() { cursors::restore_default_cursor(*this); }
void QuorvelGUI::convert_image_to_cursor() { cursors::convert_image_to_cursor(*this); }
void QuorvelGUI::convert_gif_to_animated_cursor() { cursors::convert_gif_to_animated_cursor(*this); }

void QuorvelGUI::convert_image_to_ico() { icons::convert_image_to_ico(*this); }
void QuorvelGUI::resize_ico_file() { icons::resize_ico_file(*this); }
void QuorvelGUI::change_file_icon() { icons::change_file_icon(*this); }

// A click on the button names no theme, so the empty braces go where open_theme_browser passes the
// caller's selection.
void QuorvelGUI::show_cursor_themes() { themes::open_theme_browser(*this, {}); }
void QuorvelGUI::open_theme_browser(const std::string& selected_theme) {
    themes::open_theme_browser(*this, selected_theme);
}
void QuorvelGUI::import_cursor_pack(const std::filesystem::path& source) { themes::import_and_browse(*this, source); }
// Queued by main on a zero timer, so it runs from the event loop with the window already shown,
// and any dialog it opens has a visible parent.
void QuorvelGUI::open_command_line_pack(const std::vector<std::string>& arguments) {
    themes::open_command_line_pack(*this, arguments);
}

// Overrides a virtual of ToolHost, so code that holds only the host can reach the studio. Unlike
// the handlers above it passes on the caller's `parent` instead of the window, which lets the
// studio open over another dialog.
std::string QuorvelGUI::open_theme_studio(QWidget* parent, const std::string& theme_name,
                                          const std::filesystem::path& folder) {
    return quorvel::theme_studio::open_theme_studio(parent, theme_name, folder);
}

// Qt delivers a drop only where the drag was accepted on entering, so this test decides whether
// dropEvent runs; a drag without a pack is left unaccepted.
void QuorvelGUI::dragEnterEvent(QDragEnterEvent* event) {
    if (themes::carries_pack(*event->mimeData())) event->acceptProposedAction();
}
void QuorvelGUI::dropEvent(QDropEvent* event) { themes::import_dropped_pack(*this, *event); }
