/*
 * Turns a cursor's sequence and rates into timed steps and plays them in a loop. show_step makes
 * the picture of the current step if it is missing and starts the timer; the timeout moves to the
 * next step and then emits `changed`, so a listener finds the new picture ready.
 */
#include "themes/frame_player.h"

#include "app/qt_images.h"

#include <algorithm>

namespace quorvel {

QPixmap cursor_picture(const CursorFrame& frame, int side) {
    QImage image = to_qimage(frame.image);
    if (image.width() > side || image.height() > side) {
        // A 256 by 128 image at side 48 becomes 48 by 24.
        image = image.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    return QPixmap::fromImage(image);
}

FramePlayer::FramePlayer(std::vector<QPixmap> pictures, FrameImage image, int side, const std::vector<std::uint32_t>& sequence,
                         const std::vector<std::uint32_t>& rates_jiffies, QObject* parent)
    : QObject(parent), side_(side), pictures_(std::move(pictures)), image_(std::move(image)) {
    // Guarantees that frame 0 exists for the fallback step below.
    if (pictures_.empty()) pictures_.emplace_back();
    for (std::size_t i = 0; i < sequence.size(); ++i) {
        const std::uint32_t frame = sequence[i];
        // Steps naming a frame that does not exist are dropped; rates are looked up by `i`, so the
        // remaining steps keep their own.
        if (frame >= pictures_.size()) continue;
        // Jiffies are sixtieths of a second, cut to whole milliseconds: 1 gives 16, 10 gives 166.
        // A missing rate counts as 1.
        const std::uint32_t jiffies = i < rates_jiffies.size() ? rates_jiffies[i] : 1;
        // A rate of 0 would spin the timer; the system shows such a step for one jiffy.
        steps_.push_back({frame, static_cast<int>(std::max<std::uint32_t>(jiffies, 1) * 1000 / 60)});
    }
    // With a single step the timer never starts, so the 0 is not used.
    if (steps_.empty()) steps_.push_back({0, 0});
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, [this] {
        show_step((step_ + 1) % step_count());
        emit changed();
    });
    show_step(0);
}

int FramePlayer::frames_drawn() const {
    return static_cast<int>(std::count_if(pictures_.begin(), pictures_.end(), [](const QPixmap& p) { return !p.isNull(); }));
}

void FramePlayer::show_step(int step) {
    step_ = step;
    const Step& shown = steps_[static_cast<std::size_t>(step)];
    QPixmap& picture = pictures_[shown.frame];
    // A frame that cannot be decoded stays blank, and is not tried again.
    if (picture.isNull() && image_) picture = cursor_picture(image_(shown.frame), side_);
    // The transparent pixel is not null, which is what prevents another attempt.
    if (picture.isNull()) {
        picture = QPixmap(1, 1);
        picture.fill(Qt::transparent);
    }
    if (step_count() > 1) timer_.start(shown.milliseconds);
}

}  // namespace quorvel
