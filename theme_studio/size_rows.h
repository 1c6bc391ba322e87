#pragma once

#include "formats/cursor_reader.h"

#include <QWidget>

class QGridLayout;

namespace quorvel::theme_studio {

// A role's cursor as every screen shows it: one cell per size a system asks
// for (Windows at each display scaling and pointer size, X11 at each
// pointer size), each the image that system picks from the file, drawn at
// the size it is shown, and "放大 (模糊)" under those made by enlarging a
// smaller image.
class SizeRows : public QWidget {
    Q_OBJECT

public:
    explicit SizeRows(QWidget* parent = nullptr);

    // Shows the rows of `cursor`, or none.
    void show_cursor(const CursorFile* cursor);

private:
    void clear();

    QGridLayout* grid_ = nullptr;
};

// The sizes of one cursor or of an animation's first frame: what the
// systems pick from.
const std::vector<CursorFrame>& picked_from(const CursorFile& cursor);

}  // namespace quorvel::theme_studio
