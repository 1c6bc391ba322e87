#include "themes/cursor_preview.h"

#include <algorithm>

namespace quorvel {

namespace {

const CursorFrame& largest(const std::vector<CursorFrame>& images) {
    return *std::max_element(images.begin(), images.end(), [](const CursorFrame& a, const CursorFrame& b) {
        return a.image.width() * a.image.height() < b.image.width() * b.image.height();
    });
}

}  // namespace

CursorPreview::CursorPreview(const CursorFile& cursor, int side, QWidget* parent) : QLabel(parent) {
    setFixedSize(side, side);
    setAlignment(Qt::AlignCenter);
    if (cursor.frames.empty()) return;
    std::vector<QPixmap> pictures;
    if (cursor.type != CursorFileType::animated) {
        pictures.push_back(cursor_picture(largest(cursor.frames), side));
    } else {
        for (std::size_t i = 0; i < cursor.frames.size(); ++i) {
            const auto& sizes = i < cursor.frame_sizes.size() ? cursor.frame_sizes[i] : std::vector<CursorFrame>{};
            pictures.push_back(cursor_picture(sizes.empty() ? cursor.frames[i] : largest(sizes), side));
        }
    }
    player_ = new FramePlayer(std::move(pictures), {}, side, cursor.sequence, cursor.rates_jiffies, this);
    setPixmap(player_->picture());
    connect(player_, &FramePlayer::changed, this, [this] { setPixmap(player_->picture()); });
}

}  // namespace quorvel
