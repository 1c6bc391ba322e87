#pragma once

// The static cursors of the developer theme: one 32x32 picture per kind,
// drawn in the developer blue with a white outline, and the hot spot where a
// user aims with that kind.

#include <QImage>

#include <string_view>
#include <vector>

namespace quorvel::resources {

struct DeveloperCursor {
    std::string_view stem;  // the developer-theme file stem of the kind
    QImage picture;         // 32x32, ARGB32 premultiplied
    int hot_x = 0;
    int hot_y = 0;
};

// The ten kinds with a developer-theme stem, in the order of the kinds table.
std::vector<DeveloperCursor> draw_developer_cursors();

}  // namespace quorvel::resources
