#pragma once

// Named cursor schemes, as the system's own mouse settings keep them: a
// theme applied becomes a scheme of its name under
// HKEY_CURRENT_USER\Control Panel\Cursors\Schemes and the user's chosen
// scheme; and the way back to the scheme the user had before the program
// first applied one. Each operation writes its progress and failures to the
// sink it is handed (the ones without, to standard output) and never throws.

#include "engine/diagnostics.h"
#include "formats/outcome.h"

#include "engine/cursor_kinds.h"

#include <array>
#include <cstdint>
#include <set>
#include <string>

namespace quorvel {

// The order in which a named scheme lists its cursors: the system's own,
// which its mouse settings read the list back in. Packs' .inf files write
// their schemes in it too.
inline constexpr std::array<std::uint32_t, 17> SCHEME_ROLE_ORDER{
    OCR_NORMAL, OCR_HELP,   OCR_APPSTARTING, OCR_WAIT,     OCR_CROSS,    OCR_IBEAM, OCR_NWPEN, OCR_NO,    OCR_SIZENS,
    OCR_SIZEWE, OCR_SIZENWSE, OCR_SIZENESW,  OCR_SIZEALL,  OCR_UP,       OCR_HAND,  OCR_PIN,   OCR_PERSON};
static_assert(SCHEME_ROLE_ORDER.size() == CURSOR_KINDS.size());

// Keeps the user's cursor scheme as it is now (every kind's value, the
// chosen scheme's name and where it comes from, and the pointer size, or
// that there was none), unless one is kept
// already: a second theme must not replace the user's own values with the
// program's. False when it could not be kept; nothing is then kept.
bool keep_original_cursor_scheme();

// Saves the scheme `scheme_name` with the values the cursor scheme now holds
// for the kinds `applied` (the other roles empty), makes it the chosen
// scheme of the user's own, and reloads the system cursors unless `reload`
// is false (a reload that follows applies it).
bool save_named_scheme(const std::string& scheme_name, const std::set<std::uint32_t>& applied, bool reload = true);

// Puts back the kept scheme, the pointer size with it, or where none was
// kept the system's default scheme (the size then stays as it is, as the
// program never changed it); drops what was kept and reloads the system
// cursors.
bool restore_original_cursor_scheme();

// The same three, their lines written to `lines`: done, or why not, of the
// kind the failing step gives.
Outcome<void> keep_original_cursor_scheme(DiagnosticSink& lines);
Outcome<void> save_named_scheme(const std::string& scheme_name, const std::set<std::uint32_t>& applied, bool reload,
                                DiagnosticSink& lines);
Outcome<void> restore_original_cursor_scheme(DiagnosticSink& lines);

}  // namespace quorvel
