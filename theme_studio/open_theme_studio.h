#pragma once

#include <filesystem>
#include <string>

class QWidget;

namespace quorvel::theme_studio {

// The studio on the theme `theme_name` read from `folder`, or on a new theme
// the user names when no name is given; the developer theme and themes that
// cannot be written in place are edited as a copy. Returns the name it was
// saved under, or an empty text when nothing was saved.
std::string open_theme_studio(QWidget* parent, const std::string& theme_name, const std::filesystem::path& folder);

}  // namespace quorvel::theme_studio
