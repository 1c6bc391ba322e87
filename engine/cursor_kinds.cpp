#include "engine/cursor_kinds.h"

#include <algorithm>

namespace quorvel {

const CursorKind* cursor_kind(std::uint32_t id) {
    const auto kind = std::find_if(CURSOR_KINDS.begin(), CURSOR_KINDS.end(),
                                   [id](const CursorKind& candidate) { return candidate.id == id; });
    return kind == CURSOR_KINDS.end() ? nullptr : &*kind;
}

const std::map<std::uint32_t, std::string_view>& cursor_registry_map() {
    static const auto map = [] {
        std::map<std::uint32_t, std::string_view> built;
        for (const CursorKind& kind : CURSOR_KINDS) built.emplace(kind.id, kind.registry_value);
        return built;
    }();
    return map;
}

const std::map<std::string_view, CursorChoice, std::less<>>& cursor_type_map() {
    static const auto map = [] {
        std::map<std::string_view, CursorChoice, std::less<>> built;
        for (const CursorKind& kind : CURSOR_KINDS) {
            if (!kind.theme_key.empty()) built.emplace(kind.theme_key, CursorChoice{kind.id, kind.label});
        }
        return built;
    }();
    return map;
}

const std::map<std::string_view, std::string_view, std::less<>>& developer_theme_key_map() {
    static const auto map = [] {
        std::map<std::string_view, std::string_view, std::less<>> built;
        for (const CursorKind& kind : CURSOR_KINDS) {
            if (!kind.developer_stem.empty()) built.emplace(kind.developer_stem, kind.theme_key);
        }
        return built;
    }();
    return map;
}

}  // namespace quorvel
