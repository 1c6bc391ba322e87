#pragma once

#include "formats/cursor_reader.h"

#include <QLabel>
#include <QPixmap>
#include <QTimer>

#include <functional>
#include <vector>

namespace quorvel {

// A cursor drawn as the desktop shows it: its largest image, scaled down to
// fit, and an animated cursor playing its steps at their own rates.
class CursorPreview : public QLabel {
    Q_OBJECT

public:
    CursorPreview(const CursorFile& cursor, int side, QWidget* parent = nullptr);

    // Frame `frame`'s image, decoded when the animation first comes to it.
    using FrameImage = std::function<CursorFrame(std::size_t frame)>;
    // A cursor of `frames` frames (1 and no steps for a still one) playing
    // `sequence` at `rates_jiffies`, each frame drawn only once it is shown
    // and kept: an animation of two dozen frames costs one at first.
    CursorPreview(std::size_t frames, const std::vector<std::uint32_t>& sequence,
                  const std::vector<std::uint32_t>& rates_jiffies, FrameImage image, int side, QWidget* parent = nullptr);

    // The pictures in the order the animation shows them: one for a still cursor.
    int step_count() const { return static_cast<int>(steps_.size()); }
    int current_step() const { return step_; }

    // How many frames have been drawn so far.
    int frames_drawn() const;

private:
    struct Step {
        std::size_t frame = 0;
        int milliseconds = 0;
    };

    void play(const std::vector<std::uint32_t>& sequence, const std::vector<std::uint32_t>& rates_jiffies);
    void show_step(int step);

    int side_ = 0;
    // Per frame; a null one is drawn by image_ when first shown.
    std::vector<QPixmap> pictures_;
    FrameImage image_;
    std::vector<Step> steps_;
    int step_ = 0;
    QTimer timer_;
};

}  // namespace quorvel
