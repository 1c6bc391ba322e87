#include "engine/packs/pack_preview.h"

#include <algorithm>

namespace quorvel::packs {

std::optional<platform::Result<PackPreview>> prepare_pack_preview(const std::filesystem::path& path, int side,
                                                                  const PlanProgress& progress) {
    auto source = read_pack_source(path);
    if (!source) return platform::Result<PackPreview>(source.error());
    auto plan = plan_pack(*source, progress);
    if (!plan) return std::nullopt;
    PackPreview preview{std::move(*source), std::move(*plan), {}};
    for (const RoleFile& role : preview.plan.roles) {
        const auto file = std::find_if(preview.source.files.begin(), preview.source.files.end(),
                                       [&](const PackFile& candidate) { return candidate.path == role.file; });
        // The plan has read every role's file whole, so this read succeeds;
        // were it ever not to, the role would only show no picture.
        CursorReadResult read = file == preview.source.files.end()
                                    ? CursorReadResult{}
                                    : read_cursor_file(file->bytes, {CursorPixels::shown, side});
        preview.cursors.push_back(read.ok() ? std::move(read.file) : CursorFile{});
    }
    return platform::Result<PackPreview>(std::move(preview));
}

}  // namespace quorvel::packs
