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

CursorPreview::CursorPreview(const CursorFile& cursor, int side, QWidget* parent) : QLabel(parent) {
    setFixedSize(side, side);
    setAlignment(Qt::AlignCenter);
    if (cursor.frames.empty()) return;
    if (cursor.type != CursorFileType::animated) {
        steps_.push_back({picture_of(largest(cursor.frames), side), 0});
    } else {
        std::vector<QPixmap> pictures;
        for (std::size_t i = 0; i < cursor.frames.size(); ++i) {
            const auto& sizes = i < cursor.frame_sizes.size() ? cursor.frame_sizes[i] : std::vector<CursorFrame>{};
            pictures.push_back(picture_of(sizes.empty() ? cursor.frames[i] : largest(sizes), side));
        }
        for (std::size_t i = 0; i < cursor.sequence.size(); ++i) {
            const std::uint32_t frame = cursor.sequence[i];
            if (frame >= pictures.size()) continue;
            const std::uint32_t jiffies = i < cursor.rates_jiffies.size() ? cursor.rates_jiffies[i] : 1;
            // A rate of 0 would spin the timer; the system shows such a step for one jiffy.
            steps_.push_back({pictures[frame], static_cast<int>(std::max<std::uint32_t>(jiffies, 1) * 1000 / 60)});
        }
        if (steps_.empty()) steps_.push_back({pictures.front(), 0});
    }
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, [this] { show_step((step_ + 1) % step_count()); });
    show_step(0);
}

void CursorPreview::show_step(int step) {
    step_ = step;
    setPixmap(steps_[static_cast<std::size_t>(step)].picture);
    if (step_count() > 1) timer_.start(steps_[static_cast<std::size_t>(step)].milliseconds);
}

}  // namespace quorvel
