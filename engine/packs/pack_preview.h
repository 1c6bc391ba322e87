#pragma once

// What the preview of a cursor pack shows, made away from the window: the
// pack read into memory, its plan, and each role's cursor decoded only as
// far as the preview draws it.

#include "engine/packs/pack_plan.h"
#include "engine/packs/pack_source.h"
#include "engine/theme_checks.h"
#include "formats/cursor_reader.h"
#include "platform/error.h"

#include <filesystem>
#include <optional>
#include <vector>

namespace quorvel::packs {

struct PackPreview {
    PackSource source;
    PackPlan plan;
    // One per entry of plan.roles, in its order: the cursor with only the
    // images a preview of `side` pixels draws (CursorPixels::shown).
    std::vector<CursorFile> cursors;
    // The theme checks of what the import would make: each role's file's,
    // then the empty roles', as the theme studio checks a theme.
    std::vector<ThemeProblem> problems;
};

// The pack at `path` (see read_pack_source), planned, its roles' cursors
// read for a preview `side` pixels wide. `progress` is told of the plan's
// steps (plan_pack); nothing when it stopped them.
std::optional<platform::Result<PackPreview>> prepare_pack_preview(const std::filesystem::path& path, int side,
                                                                  const PlanProgress& progress = {});

}  // namespace quorvel::packs
