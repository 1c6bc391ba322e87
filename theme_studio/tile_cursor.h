#pragma once

#include "formats/cursor_reader.h"

namespace quorvel::theme_studio {

// `cursor` as a tile shows it at `side` pixels: of each frame only the image
// Windows takes for a pointer of that size, the way it would really look,
// which also spares shrinking a 256-pixel image for every frame. An
// animation keeps its steps and rates.
CursorFile cursor_at_side(const CursorFile& cursor, int side);

}  // namespace quorvel::theme_studio
