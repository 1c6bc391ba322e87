#pragma once

#include "engine/cursor_kinds.h"
#include "formats/cursor_reader.h"
#include "themes/cursor_preview.h"

#include <QFrame>
#include <QPoint>
#include <QSize>

#include <filesystem>
#include <optional>

class QLabel;
class QVBoxLayout;

namespace quorvel::theme_studio {

// What a tile draws: the cursor's frames, each decoded when first shown,
// played as its steps say, and, in the stored pixels of the largest image,
// that image's size and hot spot.
struct TileCursor {
    std::size_t frames = 0;
    std::vector<std::uint32_t> sequence;
    std::vector<std::uint32_t> rates_jiffies;
    CursorPreview::FrameImage image;
    QSize stored_size;
    QPoint hot_spot;
};

// One role of the theme being edited: its label, its cursor at the chosen
// preview size (an animation playing at its own rates) with the hot spot
// marked, or "未设置"; the four ways to fill or empty it, and a cursor file
// dropped on it.
class RoleTile : public QFrame {
    Q_OBJECT

public:
    explicit RoleTile(const CursorKind& role, QWidget* parent = nullptr);

    const CursorKind& role() const { return role_; }
    // Shows `cursor` at `side` pixels, or the role as unset when there is none.
    void show_cursor(const TileCursor* cursor, int side);
    void set_chosen(bool chosen);

    // The preview on show; none while the role is unset.
    CursorPreview* preview() const { return preview_; }

signals:
    void choose_file();
    void make_from_image();
    void make_from_gif();
    void clear();
    void dropped(const std::filesystem::path& file);
    void chosen();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    const CursorKind& role_;
    QWidget* picture_ = nullptr;
    CursorPreview* preview_ = nullptr;
    QLabel* unset_ = nullptr;
};

}  // namespace quorvel::theme_studio
