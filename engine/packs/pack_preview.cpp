/*
 * Takes a pack from its path to a preview by reading it, planning its roles, then checking and
 * decoding each role's file. A failed read returns its error, while a plan stopped by `progress`
 * returns nullopt, so callers must tell the two apart.
 */
#include "engine/packs/pack_preview.h"

#include <algorithm>

namespace quorvel::packs {

std::optional<platform::Result<PackPreview>> prepare_pack_preview(const std::filesystem::path& path, int side,
                                                                  const PlanProgress& progress) {
    auto source = read_pack_source(path);
    if (!source) return platform::Result<PackPreview>(source.error());
    auto plan = plan_pack(*source, progress);
    if (!plan) return std::nullopt;
    PackPreview preview{std::move(*source), std::move(*plan), {}, {}};
    // Runs parallel to preview.cursors, with null where no file was found. The pointers lead into
    // preview.source.files, which must not change while the loop runs.
    std::vector<const PackFile*> read;
    std::vector<std::uint32_t> filled;
    for (const RoleFile& role : preview.plan.roles) {
        const auto file = std::find_if(preview.source.files.begin(), preview.source.files.end(),
                                       [&](const PackFile& candidate) { return candidate.path == role.file; });
        if (file == preview.source.files.end()) {
            // The blank cursor keeps later cursors at their roles' indexes; the kind stays out of
            // `filled`, so check_empty_roles is not told it has a file.
            preview.cursors.emplace_back();
            read.push_back(nullptr);
            continue;
        }
        filled.push_back(role.kind_id);
        auto problems = check_cursor_file(role.kind_id, file->bytes);
        preview.problems.insert(preview.problems.end(), problems.begin(), problems.end());
        // A pack that uses one picture for several kinds decodes it once.
        const auto same = std::find_if(read.begin(), read.end(),
                                       [&](const PackFile* earlier) { return earlier && earlier->bytes == file->bytes; });
        if (same != read.end()) {
            // The index in `read` is also the cursor's: if roles 0 and 2 hold equal bytes, role 2
            // copies cursors[0].
            preview.cursors.push_back(preview.cursors[static_cast<std::size_t>(same - read.begin())]);
        } else {
            // The plan has read every role's file whole, so this read
            // succeeds; were it ever not to, the role would show no picture.
            CursorReadResult shown = read_cursor_file(file->bytes, {CursorPixels::shown, side});
            preview.cursors.push_back(shown.ok() ? std::move(shown.file) : CursorFile{});
        }
        read.push_back(&*file);
    }
    auto empty = check_empty_roles(filled);
    preview.problems.insert(preview.problems.end(), empty.begin(), empty.end());
    return platform::Result<PackPreview>(std::move(preview));
}

}  // namespace quorvel::packs
