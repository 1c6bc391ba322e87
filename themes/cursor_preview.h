#pragma once

#include "formats/cursor_reader.h"
#include "themes/frame_player.h"

#include <QLabel>

namespace quorvel {

// A cursor drawn as the desktop shows it: its largest image, scaled down to
// fit, and an animated cursor playing its steps at their own rates.
class CursorPreview : public QLabel {
    Q_OBJECT

public:
    CursorPreview(const CursorFile& cursor, int side, QWidget* parent = nullptr);

    // What plays; none for a cursor without images.
    const FramePlayer* player() const { return player_; }

private:
    FramePlayer* player_ = nullptr;
};

}  // namespace quorvel
