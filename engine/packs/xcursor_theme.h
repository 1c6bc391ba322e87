#pragma once

// Xcursor themes, the form Linux cursor themes are published and installed in:
// a folder NAME holding index.theme (its [Icon Theme] Name, Comment and
// Inherits) and cursors/, one Xcursor file per X cursor name, the other names
// of a cursor as symbolic links to it. Read like any pack (pack_source.h),
// each cursor a kind takes turned into a Windows cursor.

#include "engine/packs/pack_source.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace quorvel::packs {

struct IndexTheme {
    std::string name;
    std::string comment;
    std::string inherits;
};

// The [Icon Theme] section's Name, Comment and Inherits, as UTF-8 (read as
// GB 18030 when not UTF-8), control characters dropped; what is missing
// stays empty.
IndexTheme read_index_theme(std::span<const std::uint8_t> bytes);

// Whether `folder` holds an Xcursor theme itself: a cursors/ folder (no
// link) beside an index.theme, or holding an Xcursor file among its first
// entries. Nothing of the folder but those is opened.
bool is_xcursor_theme_folder(const std::filesystem::path& folder);

namespace detail {

// When `pack` holds an Xcursor theme, makes it the theme's Windows cursors
// (see XcursorTheme). The theme is the shallowest folder, then the first in
// path order, whose cursors/ holds an Xcursor file.
//
// Each kind takes the first of its X names (X_CURSOR_NAMES) that is in the
// theme as a file, or as a link leading to one inside the theme, link to link
// at most 16 times, and that reads and converts; a broken file is listed with
// why, and the kind takes the next name. A link that leaves the theme (an
// absolute target, or ".." above it) is never followed and listed so. Files
// beside the theme, cursors no kind takes and what a conversion left out (a
// size above 256 pixels) are listed too.
void take_xcursor_theme(PackSource& pack);

}  // namespace detail

}  // namespace quorvel::packs
