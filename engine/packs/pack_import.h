#pragma once

// Writes a planned cursor pack as a new theme folder: one file per kind the
// plan serves, named by the kind's theme key ("normal.cur", "wait.ani").

#include "engine/packs/pack_plan.h"
#include "engine/packs/pack_source.h"
#include "platform/error.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace quorvel::packs {

// The folder is built whole aside, in a part folder of the root that a run
// killed midway leaves marked for the next import to remove, and renamed
// into place only when whole, under the scheme's name made safe, with " (2)",
// " (3)", ... when that name is taken: nothing that exists is ever replaced.
// The root is created when missing. Returns the new folder.
platform::Result<std::filesystem::path> import_pack(const PackSource& source, const PackPlan& plan,
                                                    const std::filesystem::path& user_theme_root);

// `scheme_name` as a folder name that Windows accepts and that means nothing
// else to it: no <>:"/\|?* or control characters, no blanks or dots at the
// end, no device name (CON, NUL, COM1, ...), at most 64 characters and at
// most 248 bytes, cut between characters so that " (1000)" still fits the
// file system's 255, never empty, "." or "..", and never one this program
// takes for its own leftover.
std::string safe_folder_name(std::string_view scheme_name);

}  // namespace quorvel::packs
