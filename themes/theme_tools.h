#pragma once

// The main window's ways into the themes: its button, a cursor pack dropped
// on it or named on the command line. Each runs with the window it came to.

#include <filesystem>
#include <string>
#include <vector>

class QDropEvent;
class QMimeData;
class ToolHost;

namespace quorvel::themes {

// The theme browser, with the theme named `selected_theme` chosen.
void open_theme_browser(ToolHost& window, const std::string& selected_theme);

// Imports a cursor pack and opens the browser on the new theme.
void import_and_browse(ToolHost& window, const std::filesystem::path& source);

// A pack named on the command line (as "Open with" passes it) is imported
// as if it had been dropped; `arguments` are the program's own, as the
// system holds them (StartArguments::own).
void open_command_line_pack(ToolHost& window, const std::vector<std::string>& arguments);

// Whether a drag carries something to import, so a drop of nothing is
// refused before it happens.
bool carries_pack(const QMimeData& data);

// Imports the first path a drop carries, once the drop itself has ended.
void import_dropped_pack(ToolHost& window, QDropEvent& event);

}  // namespace quorvel::themes
