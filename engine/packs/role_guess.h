#pragma once

// The cursor kind a pack's file serves, guessed from its name when the pack
// has no .inf to say so.
//
// The rule: the name's stem (without its last extension) is lowered and cut
// into words: runs of ASCII letters or of digits, with a new word also where
// a capital follows a small letter ("Link_Select", "link-select 2" and
// "LinkSelect" all hold "link"). When the stem is a kind's registry value
// name or theme key ("IBeam", "sizensw"), that is the kind. Otherwise a word
// that is a known name of a kind, or a sequence of words such as "dgn 1" or
// "diagonal ... 2" appearing in that order, names the kind. "arrow" and
// "pointer" are weak: "up_arrow" is the up arrow, "help pointer" the help
// cursor. A stem that names two kinds strongly ("busy working") names none.

#include <cstdint>
#include <optional>
#include <string_view>

namespace quorvel::packs {

struct RoleGuess {
    std::uint32_t kind_id;
    // The whole stem is one of the kind's names ("Wait.ani", "sizensw.cur"),
    // which wins over a file whose name only contains one ("wait 2.ani").
    bool exact;
};

std::optional<RoleGuess> guess_role(std::string_view file_name);

}  // namespace quorvel::packs
