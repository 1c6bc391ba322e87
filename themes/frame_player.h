#pragma once

#include "formats/cursor_reader.h"

#include <QObject>
#include <QPixmap>
#include <QTimer>

#include <functional>
#include <vector>

namespace quorvel {

// `frame` scaled down to fit a `side` pixels square, never enlarged.
QPixmap cursor_picture(const CursorFrame& frame, int side);

// The pictures of a cursor as the desktop plays them: one for a still
// cursor, an animation's steps each for its own rate. Whoever draws it
// shows `picture()` and redraws on `changed`.
class FramePlayer : public QObject {
    Q_OBJECT

public:
    // Frame `frame`'s image, decoded when the animation first comes to it.
    using FrameImage = std::function<CursorFrame(std::size_t frame)>;

    // Plays `sequence` at `rates_jiffies` over `pictures`, one per frame; a
    // null picture is drawn by `image` at `side` when first shown and kept,
    // so an animation of two dozen frames costs one at first. The first
    // step is shown at once.
    FramePlayer(std::vector<QPixmap> pictures, FrameImage image, int side, const std::vector<std::uint32_t>& sequence,
                const std::vector<std::uint32_t>& rates_jiffies, QObject* parent = nullptr);

    const QPixmap& picture() const { return pictures_[steps_[static_cast<std::size_t>(step_)].frame]; }
    // The pictures in the order the animation shows them: one for a still cursor.
    int step_count() const { return static_cast<int>(steps_.size()); }
    int current_step() const { return step_; }
    // How many frames have been drawn so far.
    int frames_drawn() const;

signals:
    void changed();

private:
    struct Step {
        std::size_t frame = 0;
        int milliseconds = 0;
    };

    void show_step(int step);

    int side_ = 0;
    std::vector<QPixmap> pictures_;
    FrameImage image_;
    std::vector<Step> steps_;
    int step_ = 0;
    QTimer timer_;
};

}  // namespace quorvel
