#pragma once

#include "formats/cursor_reader.h"

#include <QPixmap>
#include <QRect>
#include <QString>
#include <QWidget>

#include <vector>

namespace quorvel::theme_studio {

// A role's cursor as every screen shows it: one cell per size a system asks
// for (Windows at each display scaling and pointer size, X11 at each
// pointer size), a row per system and way of asking, each the image that
// system picks from the file, drawn at the size it is shown, and
// "放大 (模糊)" under those made by enlarging a smaller image. Drawn by this
// one widget: a widget per caption and picture cost the studio's opening
// more than the images.
class SizeRows : public QWidget {
    Q_OBJECT

public:
    struct Cell {
        QString caption;  // "Windows 150 %", as the system's request names it
        QPixmap picture;  // at the size shown
        bool enlarged = false;
        int image_size = 0;  // the file's image it is made from
        QRect box;
    };

    explicit SizeRows(QWidget* parent = nullptr);

    // Shows the rows of `cursor`, or none.
    void show_cursor(const CursorFile* cursor);
    const std::vector<Cell>& cells() const { return cells_; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<Cell> cells_;
};

// The sizes of one cursor or of an animation's first frame: what the
// systems pick from.
const std::vector<CursorFrame>& picked_from(const CursorFile& cursor);

}  // namespace quorvel::theme_studio
