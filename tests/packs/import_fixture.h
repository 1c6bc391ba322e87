#pragma once

// A pack and its plan ready for import, and what a theme root holds.

#include "engine/packs/pack_plan.h"
#include "tests/packs/pack_fixtures.h"

#include <filesystem>
#include <map>
#include <set>

namespace quorvel::testing {

struct PlannedPack {
    packs::PackSource source;
    packs::PackPlan plan;
};

// Two kinds, the animated one under a name that says otherwise.
inline PlannedPack blue_pack(std::string scheme_name = "Blue") {
    PlannedPack pack;
    pack.source.name = "blue";
    pack.source.files = {{"Normal Select.cur", cur_bytes()}, {"busy.cur", ani_bytes()}};
    pack.plan = packs::plan_pack(pack.source);
    pack.plan.scheme_name = std::move(scheme_name);
    return pack;
}

// Names of the entries of a folder.
inline std::set<std::string> entries_of(const std::filesystem::path& folder) {
    std::set<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const auto name = entry.path().filename().u8string();
        names.emplace(name.begin(), name.end());
    }
    return names;
}

}  // namespace quorvel::testing
