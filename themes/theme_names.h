#pragma once

// What the user reads about a theme: its display name and one-line
// description in the browser, and the name theme application reports.

#include <QString>

#include <string_view>

namespace quorvel {

// The browser's label: a name of the built-in name table as it is, any other
// with "_" turned into blanks and each word title-cased ("neon_blue" reads
// "Neon Blue"), on one line.
QString theme_display_name(std::string_view theme_name);

// The name in the status line and the success box: a name of the built-in
// name table as it is, any other unchanged as well.
QString theme_cn_name(std::string_view theme_name);

// `text` with every line break (a folder name may hold one) shown as "⏎",
// so a name stays on its one line wherever it is shown.
QString on_one_line(QString text);

// The description shown under a display name; empty for unknown names.
QString theme_description(const QString& display_name);

}  // namespace quorvel
