#include "fuzz/fuzz_checks.h"

#include "engine/cursor_kinds.h"
#include "engine/packs/inf_reader.h"

#include <algorithm>

namespace quorvel::fuzzing {

Outcome check_inf_reader(std::span<const std::uint8_t> input) {
    const auto scheme = packs::read_inf_scheme(input);
    if (!scheme) {
        if (scheme.error().message.empty()) return {false, "refused without a reason"};
        return {false, ""};
    }
    // A role the reader hands out names a kind of the table and a file, and
    // nothing it hands out grew past what the substitution may produce.
    std::size_t produced = (*scheme).name ? (*scheme).name->size() : 0;
    if ((*scheme).name && (*scheme).name->empty()) return {true, "an empty scheme name"};
    for (const auto& [kind_id, path] : (*scheme).paths) {
        const std::uint32_t id = kind_id;
        const bool known = std::any_of(CURSOR_KINDS.begin(), CURSOR_KINDS.end(),
                                       [&](const CursorKind& kind) { return kind.id == id; });
        if (!known) return {true, "a role for no cursor kind"};
        if (path.empty()) return {true, "a role without a path"};
        produced += path.size();
        packs::file_name_of(path);
    }
    if (produced > packs::MAX_SUBSTITUTED_BYTES + input.size()) return {true, "more text out than the budget allows"};
    return {true, ""};
}

}  // namespace quorvel::fuzzing
