/*
 * Reduces a cursor to one image per frame for drawing at a given side. A still cursor's frames are
 * alternative sizes of one picture, so a single one is kept; an animation's frames are moments in
 * time, so each stays and is chosen from its own sizes.
 */
#include "theme_studio/tile_cursor.h"

#include "engine/studio/shown_sizes.h"

namespace quorvel::theme_studio {

namespace {

CursorFrame picked(const std::vector<CursorFrame>& images, int side) {
    // `images` must not be empty, since the index returned is used directly; both callers check
    // first.
    const studio::SizeRequest request{studio::DisplaySystem::windows, side, 0, {}};
    return images[studio::shown_image(images, request).image];
}

}  // namespace

CursorFile cursor_at_side(const CursorFile& cursor, int side) {
    CursorFile shown;
    shown.type = cursor.type;
    shown.sequence = cursor.sequence;
    shown.rates_jiffies = cursor.rates_jiffies;
    if (cursor.frames.empty()) return shown;
    if (cursor.type != CursorFileType::animated) {
        shown.frames.push_back(picked(cursor.frames, side));
        return shown;
    }
    for (std::size_t i = 0; i < cursor.frames.size(); ++i) {
        // A frame without a list of sizes keeps its only image, so frame numbers in `sequence`
        // still match.
        const bool sized = i < cursor.frame_sizes.size() && !cursor.frame_sizes[i].empty();
        shown.frames.push_back(sized ? picked(cursor.frame_sizes[i], side) : cursor.frames[i]);
    }
    return shown;
}

}  // namespace quorvel::theme_studio
