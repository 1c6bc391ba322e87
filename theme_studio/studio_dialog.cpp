#include "theme_studio/studio_dialog.h"

#include "app/dialogs.h"
#include "app/screen_fit.h"
#include "app/styles.h"
#include "theme_studio/check_list.h"
#include "theme_studio/hot_spot_view.h"
#include "theme_studio/role_tile.h"
#include "theme_studio/size_rows.h"
#include "themes/theme_names.h"
#include "themes/theme_roles.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <tuple>

namespace quorvel::theme_studio {

namespace {

constexpr int tile_columns = 3;
// The sizes a tile can show its cursor at.
constexpr std::array<int, 4> preview_sides{32, 48, 64, 96};

// The studio's whole look in one sheet, set before any of its widgets
// exists: a sheet of a widget's own is parsed and applied for it and all
// it holds, which for seventeen tiles cost more than drawing them. A tile is
// a dark panel like the dialog, the chosen one outlined, with small buttons
// (four to a tile); the scrolled parts let the dialog's ground show through.
QString studio_style() {
    return QString::fromLatin1(styles::theme_dialog_style) +
           QStringLiteral(
               "quorvel--theme_studio--RoleTile { background: rgba(255, 255, 255, 18); border-radius: 6px;"
               " border: 2px solid #2a3550; }\n"
               "quorvel--theme_studio--RoleTile[chosen=\"true\"] { border-color: #4da6ff; }\n"
               "quorvel--theme_studio--RoleTile QPushButton { padding: 3px 6px; font-size: 12px; }\n"
               "QScrollArea, #role_tiles_inside, #check_list, #size_rows { background: transparent; }\n"
               "QLabel[heading=\"true\"] { font-weight: bold; }\n"
               "QLabel#enlarged_label { color: #ffb040; }\n"
               // The browser's roomy list items would show one edit at a time here.
               "QListWidget#pending_edits { padding: 2px; border-radius: 6px; }\n"
               "QListWidget#pending_edits::item { padding: 1px 6px; margin: 1px; border-radius: 4px; }\n");
}

QLabel* heading(const QString& text) {
    auto* label = new QLabel(text);
    label->setProperty("heading", true);
    return label;
}

QScrollArea* scrolled(QWidget* inside, const char* name) {
    auto* area = new QScrollArea;
    area->setObjectName(name);
    area->setWidget(inside);
    area->setWidgetResizable(true);
    area->viewport()->setAutoFillBackground(false);
    inside->setAutoFillBackground(false);
    if (inside->objectName().isEmpty()) inside->setObjectName(QStringLiteral("%1_inside").arg(QLatin1StringView(name)));
    return area;
}

}  // namespace

StudioDialog::StudioDialog(QWidget* parent, studio::ThemeModel model, bool as_copy)
    : QDialog(parent), model_(std::move(model)), as_copy_(as_copy) {
    setObjectName("theme_studio");
    // The name is the folder's: one line, as it is.
    setWindowTitle(QStringLiteral("主题工作室 - ") + on_one_line(theme_display_name(model_.name())));
    setStyleSheet(studio_style());
    chosen_ = model_.roles().front().id;

    auto* layout = new QVBoxLayout(this);
    // The roles with the checks under them; the chosen role beside them.
    auto* columns = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(build_tiles(), 1);
    left->addWidget(heading(QStringLiteral("检查与修复")));
    check_list_ = new CheckList;
    connect(check_list_, &CheckList::repair, this, &StudioDialog::repair);
    auto* checks = scrolled(check_list_, "check_area");
    checks->setFixedHeight(150);
    left->addWidget(checks);
    columns->addLayout(left, 3);
    columns->addWidget(build_side_panel(), 2);
    layout->addLayout(columns, 1);
    layout->addLayout(build_buttons());
    refresh();
    // Said over the studio once it shows, not before it.
    QTimer::singleShot(0, this, &StudioDialog::report_load_failures);
}

QWidget* StudioDialog::build_tiles() {
    auto* inside = new QWidget;
    auto* grid = new QGridLayout(inside);
    grid->setSpacing(8);
    for (const studio::ThemeRole& role : model_.roles()) {
        const auto* kind = std::ranges::find_if(CURSOR_KINDS, [&](const CursorKind& k) { return k.id == role.id; });
        auto* tile = new RoleTile(*kind);
        connect_tile(*tile);
        const int place = static_cast<int>(tiles_.size());
        grid->addWidget(tile, place / tile_columns, place % tile_columns);
        tiles_.push_back(tile);
    }
    return scrolled(inside, "role_tiles");
}

void StudioDialog::connect_tile(RoleTile& tile) {
    const std::uint32_t id = tile.role().id;
    connect(&tile, &RoleTile::chosen, this, [this, id] { choose(id); });
    connect(&tile, &RoleTile::choose_file, this, [this, id] { choose_file(id); });
    connect(&tile, &RoleTile::make_from_image, this, [this, id] { make_from_image(id); });
    connect(&tile, &RoleTile::make_from_gif, this, [this, id] { make_from_gif(id); });
    connect(&tile, &RoleTile::clear, this, [this, id] {
        model_.clear_role(id);
        edited({}, QStringLiteral("清除"), id);
    });
    connect(&tile, &RoleTile::dropped, this, [this, id](const std::filesystem::path& file) { take_file(id, file); });
}

QWidget* StudioDialog::build_side_panel() {
    auto* panel = new QWidget;
    auto* column = new QVBoxLayout(panel);

    auto* size_row = new QHBoxLayout;
    size_row->addWidget(new QLabel(QStringLiteral("预览大小:")));
    preview_size_ = new QComboBox;
    preview_size_->setObjectName("preview_size");
    for (const int side : preview_sides) preview_size_->addItem(QStringLiteral("%1 像素").arg(side), side);
    preview_size_->setCurrentIndex(1);
    connect(preview_size_, &QComboBox::currentIndexChanged, this,
            [this](int index) { set_preview_side(preview_size_->itemData(index).toInt()); });
    size_row->addWidget(preview_size_);
    size_row->addStretch();
    column->addLayout(size_row);

    chosen_label_ = heading({});
    chosen_label_->setObjectName("chosen_role_label");
    column->addWidget(chosen_label_);
    hot_spot_view_ = new HotSpotView;
    connect(hot_spot_view_, &HotSpotView::hot_spot_chosen, this, &StudioDialog::move_hot_spot);
    column->addWidget(hot_spot_view_, 0, Qt::AlignHCenter);
    column->addWidget(new QLabel(QStringLiteral("点击放大的图像设置热点（最大尺寸的像素）")));
    // The repairs of the chosen role, also where no check calls for them.
    auto* repairs = new QHBoxLayout;
    for (const auto& [name, text, kind] : {std::tuple("align_button", QStringLiteral("对齐热点"), Repair::align_hot_spots),
                                           std::tuple("sizes_button", QStringLiteral("补齐尺寸"), Repair::add_missing_sizes)}) {
        auto* button = new QPushButton(text);
        button->setObjectName(name);
        connect(button, &QPushButton::clicked, this, [this, kind] { repair(kind, chosen_); });
        role_buttons_.push_back(button);
        repairs->addWidget(button);
    }
    repairs->addStretch();
    column->addLayout(repairs);

    column->addWidget(heading(QStringLiteral("各系统显示效果")));
    size_rows_ = new SizeRows;
    column->addWidget(scrolled(size_rows_, "size_rows_area"), 1);

    column->addWidget(heading(QStringLiteral("未保存的修改")));
    edits_ = new QListWidget;
    edits_->setObjectName("pending_edits");
    edits_->setMaximumHeight(80);
    column->addWidget(edits_);
    return panel;
}

QLayout* StudioDialog::build_buttons() {
    auto* row = new QHBoxLayout;
    row->addStretch();
    save_button_ = new QPushButton(as_copy_ ? QStringLiteral("另存为") : QStringLiteral("保存"));
    save_button_->setObjectName("save_button");
    connect(save_button_, &QPushButton::clicked, this, &StudioDialog::save_clicked);
    row->addWidget(save_button_);
    if (!as_copy_) {
        auto* copy = new QPushButton(QStringLiteral("另存为…"));
        copy->setObjectName("save_as_button");
        connect(copy, &QPushButton::clicked, this, &StudioDialog::save_as);
        row->addWidget(copy);
    }
    auto* close = new QPushButton(QStringLiteral("关闭"));
    close->setObjectName("close_button");
    connect(close, &QPushButton::clicked, this, &StudioDialog::reject);
    row->addWidget(close);
    return row;
}

void StudioDialog::showEvent(QShowEvent* event) {
    if (fitted_to_screen_) return QDialog::showEvent(event);
    fitted_to_screen_ = true;
    // Sized first, so the dialog centres on its parent at that size, then
    // kept inside the screen: the tiles and the panel scroll on a small one.
    const QSize wanted(1320, 740);
    resize(wanted);
    QDialog::showEvent(event);
    fit_into_screen(*this, wanted);
}

RoleTile* StudioDialog::tile(std::uint32_t role) const {
    const auto found = std::ranges::find_if(tiles_, [role](const RoleTile* t) { return t->role().id == role; });
    return found == tiles_.end() ? nullptr : *found;
}

void StudioDialog::choose(std::uint32_t role) {
    chosen_ = role;
    show_chosen();
}

void StudioDialog::set_preview_side(int side) {
    preview_side_ = side;
    refresh();
}

namespace {

// A role's file as its tile draws it: of each frame only the image the
// tile's size takes, decoded when the frame first shows. The frames are
// looked up in the model when drawn; an edit of the role draws its tile anew.
std::optional<TileCursor> tile_cursor(const studio::ThemeModel& model, std::uint32_t id, int side) {
    const studio::ThemeRole* role = model.role(id);
    if (!role || !role->file || role->file->layout.icons.empty()) return std::nullopt;
    const studio::RoleFile& file = *role->file;
    const CursorIconLayout& icon = file.layout.icons.front();
    const CursorEntryLayout& largest = icon.entries[icon.largest()];
    const auto image = [&model, id, side](std::size_t frame) {
        const studio::ThemeRole* now = model.role(id);
        auto decoded = now && now->file ? studio::decode_role_image(*now->file, frame, side)
                                        : Outcome<CursorFrame>(fail(FailureKind::not_found, {}));
        return decoded ? std::move(*decoded) : CursorFrame{};
    };
    return TileCursor{file.layout.icons.size(), file.sequence, file.rates_jiffies, image,
                      QSize(largest.width, largest.height), QPoint(largest.hot_x, largest.hot_y)};
}

}  // namespace

void StudioDialog::refresh() {
    for (RoleTile* tile : tiles_) show_tile(*tile);
    show_chosen();
    check_list_->show_problems(model_.problems());
}

void StudioDialog::show_tile(RoleTile& tile) {
    const auto shown = tile_cursor(model_, tile.role().id, preview_side_);
    tile.show_cursor(shown ? &*shown : nullptr, preview_side_);
}

void StudioDialog::show_chosen() {
    for (RoleTile* tile : tiles_) tile->set_chosen(tile->role().id == chosen_);
    // Every image of the chosen role, for the zoomed view and the rows of sizes.
    const studio::ThemeRole* chosen = model_.role(chosen_);
    auto decoded = chosen && chosen->file ? studio::decode_role_file(*chosen->file)
                                          : Outcome<CursorFile>(fail(FailureKind::not_found, {}));
    const CursorFile* cursor = decoded ? &*decoded : nullptr;
    chosen_label_->setText(role_label(chosen_) + (cursor ? QString() : QStringLiteral(" (未设置)")));
    hot_spot_view_->show_cursor(cursor);
    for (QPushButton* button : role_buttons_) button->setEnabled(cursor != nullptr);
    size_rows_->show_cursor(cursor);
}

void StudioDialog::edited(const Outcome<void>& outcome, const QString& what, std::uint32_t role) {
    if (!outcome) {
        dialogs().warning(this, QStringLiteral("无法修改"),
                          QStringLiteral("%1失败: %2\n%3").arg(what, role_label(role),
                                                             QString::fromStdString(outcome.failure().text)));
        return;
    }
    edits_->addItem(what + QStringLiteral(": ") + role_label(role));
    edits_->scrollToBottom();
    // An edit changes one role: its tile, the chosen role's views, the checks.
    chosen_ = role;
    if (RoleTile* changed = tile(role)) show_tile(*changed);
    show_chosen();
    check_list_->show_problems(model_.problems());
}

void StudioDialog::report_load_failures() {
    QStringList lines;
    for (const studio::ThemeRole& role : model_.roles()) {
        if (role.load_failure) lines << role_label(role.id) + QStringLiteral(": ") + QString::fromStdString(role.load_failure->text);
    }
    if (lines.isEmpty()) return;
    dialogs().warning(this, QStringLiteral("部分文件无法读取"),
                      QStringLiteral("这些角色的文件无法使用，角色暂为空；文件本身保持不变:\n") + lines.join('\n'));
}

}  // namespace quorvel::theme_studio
