/*
 * Turns cursor kinds into labels and looks up which roles a theme's files cover. Both look-ups
 * walk THEME_ROLES, so the order of that table decides their results, not the order of the files.
 */
#include "themes/theme_roles.h"

#include <algorithm>

namespace quorvel {

QString role_label(const CursorKind& role) {
    return QString::fromUtf8(role.label.data(), static_cast<qsizetype>(role.label.size()));
}

QString role_label(std::uint32_t id) {
    const auto* kind = std::ranges::find_if(CURSOR_KINDS, [id](const CursorKind& k) { return k.id == id; });
    // An id outside CURSOR_KINDS, say 7, reads "7".
    return kind == CURSOR_KINDS.end() ? QString::number(id) : role_label(*kind);
}

QStringList lacking_role_labels(const CursorFiles& files) {
    QStringList lacking;
    for (const CursorKind* role : THEME_ROLES) {
        // Only the key counts here; whether its file still exists is not checked.
        if (!files.contains(std::string(role->theme_key))) lacking << role_label(*role);
    }
    return lacking;
}

std::optional<std::filesystem::path> first_role_file(const CursorFiles& files) {
    for (const CursorKind* role : THEME_ROLES) {
        if (const auto* file = files.find(std::string(role->theme_key))) return *file;
    }
    return std::nullopt;
}

}  // namespace quorvel
