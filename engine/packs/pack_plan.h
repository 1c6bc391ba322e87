#pragma once

// Which file of a cursor pack serves which cursor kind, decided before
// anything is written: from the pack's .inf when it has one that names
// roles, from the files' names otherwise. Every file of the pack has been
// checked by the cursor reader, and every file the plan uses read whole.

#include "engine/packs/pack_source.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quorvel::packs {

struct RoleFile {
    std::uint32_t kind_id;
    std::string file;  // a path within PackSource::files
};

struct UnusedFile {
    std::string path;
    std::string reason;
};

// Where the plan's roles come from: the pack's .inf, the X cursor names of an
// Xcursor theme, or, without either, the files' names.
enum class RoleSource { file_names, inf, x_names };

struct PackPlan {
    std::string scheme_name;
    std::vector<RoleFile> roles;               // in CURSOR_TYPES order
    std::vector<std::uint32_t> empty_roles;    // the kinds no file serves, in CURSOR_TYPES order
    std::vector<UnusedFile> unused;            // what the reader skipped, broken or missing files, spare cursors
    RoleSource roles_from = RoleSource::file_names;
};

// The .inf read is the chosen one, else the one named install.inf (in any
// letter case; the shallowest, then the first in path order, when there are
// several), else the shallowest .inf, then the first in path order.
//
// An .inf path is matched by its file name alone, in any ASCII letter case,
// a file in the .inf's own folder first. Without roles from an .inf, names
// are guessed (role_guess.h); two files for one kind: the one whose whole
// name names it wins, then the shallower, then the first in path order, and
// the others are listed as unused.
//
// Every file's structure is checked, which costs about as much as walking
// its bytes; only the file chosen for a kind is decoded whole, each content
// once however many copies of it the pack holds. A chosen file that fails
// then is listed, and the kind goes to the next file that claims it.
PackPlan plan_pack(const PackSource& source);

// Told after each kind's file has been read whole, with how many kinds have a
// file to read; false stops the plan, which then gives nothing.
using PlanProgress = std::function<bool(std::size_t done, std::size_t total)>;

std::optional<PackPlan> plan_pack(const PackSource& source, const PlanProgress& progress);

}  // namespace quorvel::packs
