#pragma once

// Importing a downloaded cursor pack (a folder, an archive or its .inf) as a
// new theme folder under the user theme root.

#include <QList>
#include <QString>

#include <filesystem>
#include <optional>
#include <string>

class QMimeData;
class QWidget;

namespace quorvel {

// Reads the pack, shows what importing it would make of it and, once the
// user agrees, writes the new theme folder (creating the theme root when
// there is none). The new theme's name; nothing when the user cancelled or
// the pack could not be imported, which a message box has then explained.
std::optional<std::string> import_cursor_pack(QWidget* parent, const std::filesystem::path& source);

// The status line after the theme `theme_name` was imported, wherever from.
QString imported_pack_status(const std::string& theme_name);

// Asks for a pack file with the standard file chooser; nothing on cancel.
std::optional<std::filesystem::path> choose_cursor_pack(QWidget* parent);

// The local files and folders a drag carries; empty when it carries none,
// so the drop is refused before it happens.
QList<std::filesystem::path> dropped_paths(const QMimeData& data);

}  // namespace quorvel
