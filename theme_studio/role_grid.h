#pragma once

#include "engine/cursor_kinds.h"
#include "themes/frame_player.h"

#include <QPoint>
#include <QSize>
#include <QWidget>

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

namespace quorvel::theme_studio {

// What a tile draws: the cursor's frames, each decoded when first shown,
// played as its steps say, and, in the stored pixels of the largest image,
// that image's size and hot spot.
struct TileCursor {
    std::size_t frames = 0;
    std::vector<std::uint32_t> sequence;
    std::vector<std::uint32_t> rates_jiffies;
    FramePlayer::FrameImage image;
    QSize stored_size;
    QPoint hot_spot;
};

// The roles of the theme being edited, drawn as tiles in one widget: each
// with its label, its cursor at the chosen preview size (an animation
// playing at its own rates, only its tile redrawn) with the hot spot marked,
// or "未设置". A click or the arrow keys choose a tile; a cursor file dropped
// on a tile goes to that tile's role. One widget rather than one per tile:
// seventeen tiles of their own cost the studio's opening more than all else.
class RoleGrid : public QWidget {
    Q_OBJECT

public:
    explicit RoleGrid(std::vector<const CursorKind*> roles, QWidget* parent = nullptr);

    // The roles in the order drawn, left to right, then down.
    std::vector<std::uint32_t> roles() const;
    // Shows `cursor` on `role`'s tile at `side` pixels, or the role as unset.
    void show_cursor(std::uint32_t role, const TileCursor* cursor, int side);
    void set_chosen(std::uint32_t role);
    std::uint32_t chosen() const;

    // Where `role`'s tile is, and the square its cursor is drawn in.
    QRect tile_rect(std::uint32_t role) const;
    QRect picture_rect(std::uint32_t role) const;
    // What plays on `role`'s tile; none while the role is unset.
    const FramePlayer* player(std::uint32_t role) const;

    QSize sizeHint() const override;

signals:
    void chosen_changed(std::uint32_t role);
    void dropped(std::uint32_t role, const std::filesystem::path& file);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    struct Tile {
        const CursorKind* role = nullptr;
        QString label;
        std::unique_ptr<FramePlayer> player;
        QSize stored_size;
        QPoint hot_spot;
    };

    int columns() const;
    QRect rect_at(std::size_t place) const;
    std::optional<std::size_t> place_at(QPoint point) const;
    std::size_t place_of(std::uint32_t role) const;
    void paint_tile(class QPainter& painter, std::size_t place);
    void choose_place(std::size_t place);

    std::vector<Tile> tiles_;
    std::size_t chosen_ = 0;
    int side_ = 48;
};

}  // namespace quorvel::theme_studio
