#pragma once

// Live changes to the desktop's system cursors: they last until the system
// reloads its cursors, and nothing is stored. Each operation explains every
// failure on the diagnostic stream and returns false; none throws.

#include "engine/diagnostics.h"
#include "formats/outcome.h"
#include "platform/error.h"

#include <cstdint>
#include <filesystem>
#include <optional>

namespace quorvel {

// Something exists at `cursor_path` and its extension, lower-cased, is ".cur"
// or ".ani"; otherwise writes the reason to `lines` (not_found, unsupported).
Outcome<void> check_cursor_file(const std::filesystem::path& cursor_path, DiagnosticSink& lines);
bool check_cursor_file(const std::filesystem::path& cursor_path);  // the lines to standard output

// The file holds a cursor that reads whole, as the program's own reader
// reads it; otherwise writes the reason to `lines`, the failure of the
// reader's kind.
// The cursor scheme stores only a file's name, and a file the system cannot
// load there leaves its kind with no picture the system can show.
Outcome<void> check_cursor_content(const std::filesystem::path& cursor_path, DiagnosticSink& lines);

// The same checks writing nothing, whose failure's text is the line each
// writes.
Outcome<void> examine_cursor_file(const std::filesystem::path& cursor_path);
Outcome<void> examine_cursor_content(const std::filesystem::path& cursor_path);

// Replaces every kind, in CURSOR_TYPES order, from one load of the file. A
// kind the system refuses is reported and the others still change; false
// when any was refused.
bool set_system_cursor(const std::filesystem::path& cursor_path);

// Replaces the one kind `cursor_type`; the id is passed to the system as is.
// Every failure's lines go to `lines`.
Outcome<void> set_specific_cursor(const std::filesystem::path& cursor_path, std::uint32_t cursor_type,
                                  DiagnosticSink& lines);
bool set_specific_cursor(const std::filesystem::path& cursor_path, std::uint32_t cursor_type);  // to standard output

// Reloads every kind from the user's cursor scheme; writes nothing.
bool restore_system_cursor();
// The same, with the system's reason when the reload failed.
std::optional<platform::Error> restore_system_cursor_failure();

}  // namespace quorvel
