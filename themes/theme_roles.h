#pragma once

// A theme's roles as the window shows them: the seventeen cursor kinds in
// the order of the kind-selection dialog, the ten every older theme sets
// first; and what a theme's files leave unset.

#include "engine/cursor_kinds.h"
#include "themes/theme_catalogue.h"

#include <QString>
#include <QStringList>

#include <array>
#include <filesystem>
#include <optional>

namespace quorvel {

// Every kind, once each, in the selection dialog's order.
inline constexpr std::array<const CursorKind*, CURSOR_KINDS.size()> THEME_ROLES = [] {
    std::array<const CursorKind*, CURSOR_KINDS.size()> roles{};
    for (const CursorKind& kind : CURSOR_KINDS) roles[static_cast<std::size_t>(kind.selection_order - 1)] = &kind;
    return roles;
}();

QString role_label(const CursorKind& role);
// The label of the kind of system id `id`; the id itself for one unknown.
QString role_label(std::uint32_t id);

// The labels of the roles `files` does not set, in the roles' order.
QStringList lacking_role_labels(const CursorFiles& files);

// The file of the first role `files` sets, in the roles' order; nothing for
// a theme that sets none.
std::optional<std::filesystem::path> first_role_file(const CursorFiles& files);

}  // namespace quorvel
