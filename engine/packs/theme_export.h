#pragma once

// A theme shared with others: as a Windows cursor pack (a .zip with an
// install.inf the user installs with the system's own right-click "安装"),
// or as an Xcursor theme (a .tar.gz for ~/.icons or a desktop's "install
// from file"). Each archive is built whole in memory and written beside its
// target, then renamed over it, so a failure leaves nothing half-written.

#include "engine/diagnostics.h"
#include "formats/outcome.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::packs {

struct ExportCursor {
    std::uint32_t kind_id = 0;
    std::string source;               // the theme file it came from, for the reasons shown
    std::vector<std::uint8_t> bytes;  // a .cur or .ani file
    bool animated = false;
};

struct ExportTheme {
    std::string name;
    std::vector<ExportCursor> cursors;  // at most one per kind, in CURSOR_TYPES order
};

// A theme folder's cursors ("<key>.cur", "<key>.ani" or "<key>.png", for
// one key a .cur, then an .ani, then a .png, as the theme browser takes
// them; the developer theme's stems as well), each read and checked as a
// cursor; a .png is made a cursor as applying the theme makes it. The theme
// is named after the folder. A file that is not a usable cursor fails the
// read with its name and reason; a theme with no cursor at all fails too.
Outcome<ExportTheme> read_theme_folder(const std::filesystem::path& folder);

// The same for files already chosen by key, as the theme browser holds them.
struct ThemeFile {
    std::string theme_key;
    std::filesystem::path file;
};
Outcome<ExportTheme> read_theme_files(std::string name, const std::vector<ThemeFile>& files);

enum class ExportFormat { windows_pack, xcursor_theme };

// The format a chosen file name asks for: ".zip" a Windows pack, ".tar.gz"
// or ".tgz" an Xcursor theme (letter case ignored); nothing for any other.
std::optional<ExportFormat> export_format_of(const std::filesystem::path& target);

// The name both archives give the theme's folder and files: the theme's
// name as one folder name Windows and Linux accept, with nothing an .inf or a
// registry path list gives a meaning to ('%', ';', ',', quotes).
std::string export_folder_name(std::string_view theme_name);

// The install.inf of a pack of `theme`, whose files are named as
// pack_file_name names them, as the bytes of its file (UTF-16LE with a BOM).
std::vector<std::uint8_t> install_inf(const ExportTheme& theme);

// The name a pack gives the file of kind `kind_id`, as packs usually name
// them ("Normal Select.cur", "Busy.ani", ...).
std::string pack_file_name(const ExportCursor& cursor);

Outcome<std::vector<std::uint8_t>> windows_pack_archive(const ExportTheme& theme);
Outcome<std::vector<std::uint8_t>> xcursor_theme_archive(const ExportTheme& theme);

// Writes the archive of `format` to `target`, replacing what is there whole
// (a folder, device or FIFO is refused); progress and the result go to `sink`.
Outcome<void> export_theme(const ExportTheme& theme, ExportFormat format, const std::filesystem::path& target,
                           DiagnosticSink& sink);

}  // namespace quorvel::packs
