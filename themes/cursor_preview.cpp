#include "themes/cursor_preview.h"

#include "app/qt_images.h"
#include "engine/image_io.h"

#include <algorithm>

namespace quorvel {

namespace {

const CursorFrame& largest(const std::vector<CursorFrame>& images) {
    return *std::max_element(images.begin(), images.end(), [](const CursorFrame& a, const CursorFrame& b) {
        return a.image.width() * a.image.height() < b.image.width() * b.image.height();
    });
}

QPixmap picture_of(const CursorFrame& frame, int side) {
    QImage image = to_qimage(frame.image);
    if (image.width() > side || image.height() > side) {
        image = image.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    return QPixmap::fromImage(image);
}

}  // namespace

CursorPreview::CursorPreview(const CursorFile& cursor, int side, QWidget* parent) : QLabel(parent), side_(side) {
    setFixedSize(side, side);
    setAlignment(Qt::AlignCenter);
    if (cursor.frames.empty()) return;
    if (cursor.type != CursorFileType::animated) {
        pictures_.push_back(picture_of(largest(cursor.frames), side));
    } else {
        for (std::size_t i = 0; i < cursor.frames.size(); ++i) {
            const auto& sizes = i < cursor.frame_sizes.size() ? cursor.frame_sizes[i] : std::vector<CursorFrame>{};
            pictures_.push_back(picture_of(sizes.empty() ? cursor.frames[i] : largest(sizes), side));
        }
    }
    play(cursor.sequence, cursor.rates_jiffies);
}

CursorPreview::CursorPreview(std::size_t frames, const std::vector<std::uint32_t>& sequence,
                             const std::vector<std::uint32_t>& rates_jiffies, FrameImage image, int side, QWidget* parent)
    : QLabel(parent), side_(side), pictures_(frames), image_(std::move(image)) {
    setFixedSize(side, side);
    setAlignment(Qt::AlignCenter);
    if (frames > 0) play(sequence, rates_jiffies);
}

int CursorPreview::frames_drawn() const {
    return static_cast<int>(std::count_if(pictures_.begin(), pictures_.end(), [](const QPixmap& p) { return !p.isNull(); }));
}

void CursorPreview::play(const std::vector<std::uint32_t>& sequence, const std::vector<std::uint32_t>& rates_jiffies) {
    for (std::size_t i = 0; i < sequence.size(); ++i) {
        const std::uint32_t frame = sequence[i];
        if (frame >= pictures_.size()) continue;
        const std::uint32_t jiffies = i < rates_jiffies.size() ? rates_jiffies[i] : 1;
        // A rate of 0 would spin the timer; the system shows such a step for one jiffy.
        steps_.push_back({frame, static_cast<int>(std::max<std::uint32_t>(jiffies, 1) * 1000 / 60)});
    }
    if (steps_.empty()) steps_.push_back({0, 0});
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, [this] { show_step((step_ + 1) % step_count()); });
    show_step(0);
}

void CursorPreview::show_step(int step) {
    step_ = step;
    const Step& shown = steps_[static_cast<std::size_t>(step)];
    QPixmap& picture = pictures_[shown.frame];
    // A frame that cannot be decoded stays blank, and is not tried again.
    if (picture.isNull() && image_) picture = picture_of(image_(shown.frame), side_);
    if (picture.isNull()) {
        picture = QPixmap(1, 1);
        picture.fill(Qt::transparent);
    }
    setPixmap(picture);
    if (step_count() > 1) timer_.start(shown.milliseconds);
}

}  // namespace quorvel
