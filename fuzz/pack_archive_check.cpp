#include "fuzz/fuzz_checks.h"

#include "engine/packs/pack_plan.h"
#include "engine/packs/pack_source.h"

#include <algorithm>
#include <set>
#include <string_view>

namespace quorvel::fuzzing {

namespace {

// A path as the reader may hand it out: below the pack's top, within the
// depth, in '/'-separated parts none of which leads anywhere else.
bool safe_path(std::string_view path, std::size_t max_depth) {
    if (path.empty() || path.find_first_of(":\\") != std::string_view::npos) return false;
    std::size_t folders = 0;
    for (std::size_t start = 0; start <= path.size(); ++folders) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string_view part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return folders - 1 <= max_depth;
}

}  // namespace

Outcome check_pack_archive(std::span<const std::uint8_t> input) {
    // The limits scaled down, so that each input runs in moments; their
    // proportions, and the rule against bombs, are the real ones.
    packs::PackLimits limits;
    limits.max_total_bytes = 8u << 20;
    limits.max_entry_bytes = 2u << 20;
    limits.max_entries = 500;
    limits.max_depth = 4;
    limits.ratio_grace_bytes = 1u << 20;
    auto pack = packs::read_pack_archive(input, "fuzz", limits);
    if (!pack) {
        if (pack.error().message.empty()) return {false, "refused without a reason"};
        return {false, ""};
    }
    std::set<std::string_view> paths;
    std::uint64_t total = 0;
    for (const packs::PackFile& file : pack->files) {
        if (!safe_path(file.path, limits.max_depth)) return {true, "a file outside the pack or too deep: " + file.path};
        if (!paths.insert(file.path).second) return {true, "two files of one path: " + file.path};
        if (file.bytes.size() > limits.max_entry_bytes) return {true, "a file over the file limit"};
        total += file.bytes.size();
    }
    // A theme's cursors are kept converted, a little larger than read.
    if (!pack->xcursor && total > limits.max_total_bytes) return {true, "more kept than the total limit"};
    if (pack->files.size() + pack->skipped.size() > limits.max_entries) return {true, "more entries than the limit"};
    for (const packs::SkippedEntry& skipped : pack->skipped) {
        if (skipped.reason.empty()) return {true, "an entry skipped without a reason"};
    }
    // What the import does next with it: the plan reads the .inf and every
    // cursor, and may only hand out files the pack holds.
    const packs::PackPlan plan = packs::plan_pack(*pack);
    for (const packs::RoleFile& role : plan.roles) {
        if (!paths.contains(role.file)) return {true, "a role for a file the pack lacks"};
    }
    if (pack->xcursor) {
        for (const auto& [id, path] : pack->xcursor->roles) {
            if (!paths.contains(path)) return {true, "a theme's kind for a file the pack lacks"};
        }
    }
    return {true, ""};
}

}  // namespace quorvel::fuzzing
