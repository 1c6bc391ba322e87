#pragma once

// The gate in front of every operation that replaces or reloads system
// cursors: they run only in an elevated process.

#include <QString>

class QWidget;

namespace quorvel {

// Whether the process runs with administrator rights; asked anew each time.
bool is_admin();

// Starts an elevated run of this program with the options Qt took from the
// current arguments. True when it started.
bool run_as_admin();

// True when the process is elevated and the operation may go on. Otherwise
// asks on `parent` whether to run elevated, then starts the elevated run and
// closes the main window, or reports why not; false: the operation ends.
bool require_admin(QWidget* parent, const QString& question_text, const QString& refusal_text);

}  // namespace quorvel
