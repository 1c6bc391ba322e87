#pragma once

#include "formats/cursor_reader.h"

#include <QLabel>
#include <QPixmap>
#include <QTimer>

#include <vector>

namespace quorvel {

// A cursor drawn as the desktop shows it: its largest image, scaled down to
// fit, and an animated cursor playing its steps at their own rates.
class CursorPreview : public QLabel {
    Q_OBJECT

public:
    CursorPreview(const CursorFile& cursor, int side, QWidget* parent = nullptr);

    // The pictures in the order the animation shows them: one for a still cursor.
    int step_count() const { return static_cast<int>(steps_.size()); }
    int current_step() const { return step_; }

private:
    struct Step {
        QPixmap picture;
        int milliseconds = 0;
    };

    void show_step(int step);

    std::vector<Step> steps_;
    int step_ = 0;
    QTimer timer_;
};

}  // namespace quorvel
