#pragma once

// What the user reads about a theme: its display name and one-line
// description in the browser, and the name theme application reports.

#include <QString>

#include <string_view>

namespace quorvel {

// The browser's label: a name of the built-in name table as it is, any other
// with "_" turned into blanks and each word title-cased ("neon_blue" reads
// "Neon Blue").
QString theme_display_name(std::string_view theme_name);

// The name in the status line and the success box: a name of the built-in
// name table as it is, any other unchanged as well.
QString theme_cn_name(std::string_view theme_name);

// The description shown under a display name; empty for unknown names.
QString theme_description(const QString& display_name);

}  // namespace quorvel
