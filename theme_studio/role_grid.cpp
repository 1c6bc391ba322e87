/*
 * Lays out one tile per role in a grid that wraps with the width, and turns clicks, keys and drops
 * into signals. tiles_ keeps the order given to the constructor, and a place, the index into it,
 * is what layout, painting and hit testing share; callers use role ids, which place_of translates.
 * Rectangles are computed from the current width each time and never stored. side_ is one preview
 * size for the whole grid.
 */
#include "theme_studio/role_grid.h"

#include "theme_studio/hot_spot_mark.h"
#include "themes/pack_import.h"
#include "themes/theme_roles.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

#include <algorithm>

namespace quorvel::theme_studio {

namespace {

// The largest preview size the studio offers, whose place every tile keeps
// whatever size is chosen, so tiles do not jump.
constexpr int picture_side = 96;
constexpr int tile_width = 168;
constexpr int label_height = 22;
constexpr int padding = 8;
// 8 + 22 + 4 + 96 + 8 = 138, the same sum that picture_rect follows from the top down.
constexpr int tile_height = padding + label_height + 4 + picture_side + padding;
constexpr int gap = 8;

const QColor tile_ground(255, 255, 255, 18);
const QColor tile_edge(0x2a, 0x35, 0x50);
const QColor chosen_edge(0x4d, 0xa6, 0xff);
const QColor label_colour(0x00, 0xd4, 0xff);
const QColor unset_colour(0x9a, 0xa4, 0xb8);

}  // namespace

RoleGrid::RoleGrid(std::vector<const CursorKind*> roles, QWidget* parent) : QWidget(parent) {
    setObjectName("role_grid");
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);
    // A tile starts without a player, which is what marks its role as unset. The role pointers are
    // kept, so the kinds must outlive the grid.
    for (const CursorKind* role : roles) tiles_.push_back({role, role_label(*role), nullptr, {}, {}});
    // Room for one column with a gap on either side: 168 + 16 = 184.
    setMinimumWidth(tile_width + 2 * gap);
}

std::vector<std::uint32_t> RoleGrid::roles() const {
    std::vector<std::uint32_t> ids;
    for (const Tile& tile : tiles_) ids.push_back(tile.role->id);
    return ids;
}

// Gives tiles_.size() for a role the grid does not have; callers compare with that before they
// index.
std::size_t RoleGrid::place_of(std::uint32_t role) const {
    const auto found = std::ranges::find_if(tiles_, [role](const Tile& t) { return t.role->id == role; });
    return static_cast<std::size_t>(found - tiles_.begin());
}

void RoleGrid::show_cursor(std::uint32_t role, const TileCursor* cursor, int side) {
    const std::size_t place = place_of(role);
    if (place == tiles_.size()) return;
    Tile& tile = tiles_[place];
    // The size applies to every tile's rectangle, but a player is given it only when built, so a
    // new size takes a call for each role.
    side_ = side;
    // Drops the old player and its connection first; with a null cursor the tile then stays unset.
    tile.player.reset();
    if (cursor) {
        tile.player = std::make_unique<FramePlayer>(std::vector<QPixmap>(cursor->frames), cursor->image, side, cursor->sequence,
                                                    cursor->rates_jiffies);
        tile.stored_size = cursor->stored_size;
        tile.hot_spot = cursor->hot_spot;
        // An animation's next step redraws its own picture, no more.
        connect(tile.player.get(), &FramePlayer::changed, this, [this, role] { update(picture_rect(role)); });
    }
    update(rect_at(place));
}

// Moves the choice without a signal, so code can set it without hearing its own change back;
// choose_place adds the signal for the user's choices.
void RoleGrid::set_chosen(std::uint32_t role) {
    const std::size_t place = place_of(role);
    if (place == tiles_.size() || place == chosen_) return;
    // The old tile must be redrawn as well, or it would keep its chosen edge.
    update(rect_at(chosen_));
    chosen_ = place;
    update(rect_at(chosen_));
}

std::uint32_t RoleGrid::chosen() const { return tiles_.empty() ? 0 : tiles_[chosen_].role->id; }

// Each column takes 176 with its gap, after the gap at the left: a width of 712 gives 704 / 176 =
// 4. Never less than 1, as rect_at divides by it.
int RoleGrid::columns() const { return std::max(1, (width() - gap) / (tile_width + gap)); }

QRect RoleGrid::rect_at(std::size_t place) const {
    // Places run row by row: place 5 in 4 columns is column 1, row 1, at x = 8 + 176 = 184 and y =
    // 8 + 146 = 154.
    const int column = static_cast<int>(place) % columns(), row = static_cast<int>(place) / columns();
    return {gap + column * (tile_width + gap), gap + row * (tile_height + gap), tile_width, tile_height};
}

QRect RoleGrid::tile_rect(std::uint32_t role) const {
    const std::size_t place = place_of(role);
    return place == tiles_.size() ? QRect() : rect_at(place);
}

QRect RoleGrid::picture_rect(std::uint32_t role) const {
    const QRect tile = tile_rect(role);
    if (tile.isNull()) return {};
    // The middle hangs on the largest preview, 82 below the tile's top, so a 48 preview starts at
    // 58 and a 96 one at 34 around the same point.
    const QPoint middle(tile.center().x(), tile.top() + padding + label_height + 4 + picture_side / 2);
    return {middle.x() - side_ / 2, middle.y() - side_ / 2, side_, side_};
}

// Null for an unknown role and for an unset one. The pointer holds only until show_cursor next
// replaces that role's player.
const FramePlayer* RoleGrid::player(std::uint32_t role) const {
    const std::size_t place = place_of(role);
    return place == tiles_.size() ? nullptr : tiles_[place].player.get();
}

// The gaps between tiles belong to no place, so a click or a drop there finds nothing.
std::optional<std::size_t> RoleGrid::place_at(QPoint point) const {
    for (std::size_t place = 0; place < tiles_.size(); ++place) {
        if (rect_at(place).contains(point)) return place;
    }
    return std::nullopt;
}

QSize RoleGrid::sizeHint() const {
    constexpr int wanted_columns = 4;
    // Rounds up so a partly filled row counts: 17 tiles in 4 columns take (17 + 3) / 4 = 5 rows.
    const int rows = (static_cast<int>(tiles_.size()) + wanted_columns - 1) / wanted_columns;
    return {gap + wanted_columns * (tile_width + gap), gap + rows * (tile_height + gap)};
}

void RoleGrid::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // As many columns as the width holds, and the height all their rows need,
    // which the scrolled area around scrolls through.
    const int rows = (static_cast<int>(tiles_.size()) + columns() - 1) / columns();
    setMinimumHeight(gap + rows * (tile_height + gap));
}

void RoleGrid::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    for (std::size_t place = 0; place < tiles_.size(); ++place) {
        // An animation step asks for its own picture's rectangle only, so this test keeps the
        // other tiles from being painted again with it.
        if (rect_at(place).intersects(event->rect())) paint_tile(painter, place);
    }
}

void RoleGrid::paint_tile(QPainter& painter, std::size_t place) {
    const Tile& tile = tiles_[place];
    // Drawn in by 1 so the edge, 2 wide, stays inside the tile and an update of rect_at covers all
    // of it.
    const QRectF outline = QRectF(rect_at(place)).adjusted(1, 1, -1, -1);
    const bool chosen = place == chosen_;
    QPainterPath shape;
    shape.addRoundedRect(outline, 6, 6);
    painter.fillPath(shape, tile_ground);
    QPen edge(chosen ? chosen_edge : tile_edge, 2);
    // The keyboard's place: the chosen tile, dashed while the grid has focus.
    if (chosen && hasFocus()) edge.setStyle(Qt::DashLine);
    painter.setPen(edge);
    painter.drawPath(shape);

    const QRect tile_box = rect_at(place);
    const QRect label(tile_box.left() + 4, tile_box.top() + padding, tile_box.width() - 8, label_height);
    painter.setPen(label_colour);
    painter.drawText(label, Qt::AlignCenter, painter.fontMetrics().elidedText(tile.label, Qt::ElideRight, label.width()));

    const QRect picture = picture_rect(tile.role->id);
    if (!tile.player) {
        painter.setPen(unset_colour);
        // A small preview's square could cut the words off, so the rectangle is widened on both
        // sides around the same middle.
        painter.drawText(picture.adjusted(-picture_side, 0, picture_side, 0), Qt::AlignCenter, QStringLiteral("未设置"));
        return;
    }
    const QPixmap& shown = tile.player->picture();
    // A picture smaller than the preview is centred, as hot_spot_place assumes, so the cross lands
    // on the right pixel.
    painter.drawPixmap(picture.left() + (picture.width() - shown.width()) / 2,
                       picture.top() + (picture.height() - shown.height()) / 2, shown);
    draw_hot_spot_cross(painter, QPointF(picture.topLeft()) + hot_spot_place(tile.stored_size, tile.hot_spot, side_), 4);
}

// Emits even when the tile was already chosen, so a second click on it is reported too.
void RoleGrid::choose_place(std::size_t place) {
    if (place >= tiles_.size()) return;
    const std::uint32_t role = tiles_[place].role->id;
    set_chosen(role);
    emit chosen_changed(role);
}

void RoleGrid::mousePressEvent(QMouseEvent* event) {
    QWidget::mousePressEvent(event);
    if (const auto place = place_at(event->position().toPoint())) choose_place(*place);
}

void RoleGrid::keyPressEvent(QKeyEvent* event) {
    const auto last = static_cast<int>(tiles_.size()) - 1;
    const int at = static_cast<int>(chosen_);
    int to = at;
    switch (event->key()) {
    // Left and right run on across row ends: right from a row's last tile goes to the next row's
    // first. The clamp below stops them at the first and last tile.
    case Qt::Key_Left: to = at - 1; break;
    case Qt::Key_Right: to = at + 1; break;
    // Up from the top row and down from the bottom one stay where they are.
    case Qt::Key_Up: to = at - columns() >= 0 ? at - columns() : at; break;
    // With 17 tiles in 4 columns, down from place 12 reaches 16, while from 14 it would reach 18,
    // past the last, so it stays.
    case Qt::Key_Down: to = at + columns() <= last ? at + columns() : at; break;
    case Qt::Key_Home: to = 0; break;
    case Qt::Key_End: to = last; break;
    // Other keys go to QWidget, which leaves them for the parent to handle.
    default: return QWidget::keyPressEvent(event);
    }
    choose_place(static_cast<std::size_t>(std::clamp(to, 0, last)));
}

void RoleGrid::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    // The chosen tile's edge is dashed only with focus, so gaining or losing it needs a redraw.
    update(rect_at(chosen_));
}

void RoleGrid::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update(rect_at(chosen_));
}

void RoleGrid::dragEnterEvent(QDragEnterEvent* event) {
    // Decides only whether the drag carries usable paths; dragMoveEvent then decides by position.
    if (!dropped_paths(*event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void RoleGrid::dragMoveEvent(QDragMoveEvent* event) {
    // Only over a tile: between tiles no role would take the file.
    if (place_at(event->position().toPoint())) event->acceptProposedAction();
    else event->ignore();
}

// Passes on the first path only, to the tile under the pointer. The delayed call holds its own
// copies of role and path, because the event is gone by then, and it does not run if the grid is
// destroyed first.
void RoleGrid::dropEvent(QDropEvent* event) {
    const auto place = place_at(event->position().toPoint());
    const auto paths = dropped_paths(*event->mimeData());
    if (!place || paths.isEmpty()) return;
    event->acceptProposedAction();
    // What the drop sets may end in a box: opened from inside the drop, it
    // would keep the file manager that started the drag waiting.
    QTimer::singleShot(0, this, [this, role = tiles_[*place].role->id, file = paths.front()] { emit dropped(role, file); });
}

}  // namespace quorvel::theme_studio
