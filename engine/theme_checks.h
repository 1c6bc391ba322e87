#pragma once

// The checks of a cursor theme: one list of them for the theme studio and
// for a cursor pack's preview before its import. Each works on a file's
// bytes through its layout (formats/cursor_layout.h), so no pixel is decoded
// and a pack of many files is checked as fast as its bytes can be walked.

#include "formats/cursor_layout.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace quorvel {

enum class ProblemKind {
    unreadable,              // the role's file is no cursor the program reads
    hot_spot_outside,        // a hot spot beyond its image's sides
    hot_spots_disagree,      // sizes of one file more than a pixel apart after scaling
    frames_differ,           // frames of one animation with other hot spots or sizes
    no_large_image,          // nothing of 64 pixels or more: soft at 200 %
    missing_sizes,           // common sizes below the largest image left out: Windows enlarges a smaller one
    animation_inconsistent,  // frame count, rates or sequence that do not agree
    empty_role,              // no file for the role
};

// One finding: which role (a system cursor id of CURSOR_KINDS), what, and
// the text a person reads.
struct ThemeProblem {
    ProblemKind kind = ProblemKind::unreadable;
    std::uint32_t role = 0;
    std::string message;
    friend bool operator==(const ThemeProblem&, const ThemeProblem&) = default;
};

// The largest image side that still counts as small: below 64 a cursor is
// enlarged at 200 % display scaling.
inline constexpr int SHARP_AT_200_PERCENT = 64;

// The sizes of MULTI_CURSOR_SIZES below `icon`'s largest image that none of
// its images has: what "补齐尺寸" makes from the largest.
std::vector<int> missing_sizes(const CursorIconLayout& icon);

// Every problem of one role's file, in the order of ProblemKind.
std::vector<ThemeProblem> check_cursor_file(std::uint32_t role, std::span<const std::uint8_t> bytes);

// The same for a layout already made.
std::vector<ThemeProblem> check_cursor_layout(std::uint32_t role, const CursorLayout& layout);

// What Windows shows for a role a theme leaves empty, as a person reads it.
// Applying a theme writes only the roles it fills, so the scheme keeps what
// it held for the others: the cursor from before, Windows' own in the
// default scheme. Windows never borrows another role's file for it.
std::string windows_fallback_text(std::uint32_t role);

// The role whose file a studio suggests for filling `role`: the one whose
// shape means the nearest thing (the busy arrow and the busy circle for each
// other, the hand for the pin and the person, the arrow for the hand, help,
// the pen and the up arrow, the cross for moving). Nothing for a role with
// no near one.
std::optional<std::uint32_t> suggested_fill_role(std::uint32_t role);

// The empty-role problems of a theme that fills `filled` (system ids), in
// the selection dialog's order of the roles.
std::vector<ThemeProblem> check_empty_roles(std::span<const std::uint32_t> filled);

}  // namespace quorvel
