#pragma once

// The user's stored cursor scheme (HKEY_CURRENT_USER\Control Panel\Cursors):
// changes that outlive the running desktop. The operations write their
// progress and failures to the sink they are handed (the ones without, to
// standard output), details of unexpected failures on the standard error
// stream, and never throw.

#include "engine/diagnostics.h"
#include "formats/outcome.h"

#include "formats/outcome.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace quorvel {

class DiagnosticSink;

// Stores the file's absolute path as the cursor of `cursor_type`, or of every
// kind when it is absent, then reloads the system cursors. Only a file that
// reads whole as a cursor is stored. The reload's result, or false on any
// earlier failure. For every kind, a value the key refuses is reported and
// the others are still written and, when any was, reloaded; the result is
// then false.
bool set_permanent_cursor(const std::filesystem::path& cursor_path,
                          std::optional<std::uint32_t> cursor_type = std::nullopt);

// set_permanent_cursor without the reload, for a run of writes that one
// reload follows where each reload takes long (platform::prepare_reload).
bool store_permanent_cursor(const std::filesystem::path& cursor_path,
                            std::optional<std::uint32_t> cursor_type = std::nullopt);

// A kind and the file to store as its cursor.
struct KindCursor {
    std::filesystem::path file;
    std::uint32_t id = 0;
};

// store_permanent_cursor for each of a run of kinds, the scheme written once
// for them all rather than once a kind. Each kind whose file reads whole as
// a cursor is stored whatever happens to the others. Per kind, in order:
// done, or the failure, whose text is the line that says why. The lines of
// the values written go to `sink`.
std::vector<Outcome<void>> store_permanent_cursors(const std::vector<KindCursor>& cursors, DiagnosticSink& sink);

// Empties every kind's value, so the system's own cursors apply, then
// reloads. The reload's result, or false when the key cannot be opened.
bool restore_permanent_cursor();

// Reloads the system cursors and says how it went: `success`, or the
// desktop's reason followed by `notification_failed`. The reload's result.
bool reload_system_cursors_reporting(std::string_view success, std::string_view notification_failed);

// The same four, their lines written to `lines`: done, or why not, of the
// kind the failing step gives (a run of kinds some of which the key refused
// is access_denied when any was refused for lack of rights).
Outcome<void> set_permanent_cursor(const std::filesystem::path& cursor_path, std::optional<std::uint32_t> cursor_type,
                                   DiagnosticSink& lines);
Outcome<void> store_permanent_cursor(const std::filesystem::path& cursor_path, std::optional<std::uint32_t> cursor_type,
                                     DiagnosticSink& lines);
Outcome<void> restore_permanent_cursor(DiagnosticSink& lines);
Outcome<void> reload_system_cursors_reporting(std::string_view success, std::string_view notification_failed,
                                              DiagnosticSink& lines);

}  // namespace quorvel
