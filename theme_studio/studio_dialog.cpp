#include "theme_studio/studio_dialog.h"

#include "app/dialogs.h"
#include "app/screen_fit.h"
#include "app/styles.h"
#include "theme_studio/check_list.h"
#include "theme_studio/hot_spot_view.h"
#include "theme_studio/role_grid.h"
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

// The sizes a tile can show its cursor at.
constexpr std::array<int, 4> preview_sides{32, 48, 64, 96};

// The studio's whole look in one sheet, set before any of its widgets
// exists: a sheet of a widget's own is parsed and applied for it and all
// it holds. The tiles draw themselves (role_grid.cpp); the scrolled parts
// let the dialog's ground show through.
QString studio_style() {
    return QString::fromLatin1(styles::theme_dialog_style) +
           QStringLiteral(
               "QScrollArea, #role_grid, #check_list, #size_rows { background: transparent; }\n"
               "QLabel[heading=\"true\"] { font-weight: bold; }\n"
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
    left->addLayout(build_role_actions());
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
    std::vector<const CursorKind*> kinds;
    for (const studio::ThemeRole& role : model_.roles()) {
        kinds.push_back(&*std::ranges::find_if(CURSOR_KINDS, [&](const CursorKind& k) { return k.id == role.id; }));
    }
    grid_ = new RoleGrid(std::move(kinds));
    connect(grid_, &RoleGrid::chosen_changed, this, &StudioDialog::choose);
    connect(grid_, &RoleGrid::dropped, this, &StudioDialog::take_file);
    return scrolled(grid_, "role_tiles");
}

// One row of the four ways to fill or empty a role, acting on the chosen tile.
QLayout* StudioDialog::build_role_actions() {
    auto* row = new QHBoxLayout;
    const auto add = [&](const char* name, const QString& text, auto action) {
        auto* button = new QPushButton(text);
        button->setObjectName(name);
        connect(button, &QPushButton::clicked, this, [this, action] { (this->*action)(chosen_); });
        row->addWidget(button);
        return button;
    };
    add("choose_file_button", QStringLiteral("选择文件…"), &StudioDialog::choose_file);
    add("from_image_button", QStringLiteral("从图片制作…"), &StudioDialog::make_from_image);
    add("from_gif_button", QStringLiteral("从动图制作…"), &StudioDialog::make_from_gif);
    clear_button_ = add("clear_button", QStringLiteral("清除"), &StudioDialog::clear_role);
    row->addStretch();
    return row;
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
    for (const std::uint32_t role : grid_->roles()) show_tile(role);
    show_chosen();
    check_list_->show_problems(model_.problems());
}

void StudioDialog::show_tile(std::uint32_t role) {
    const auto shown = tile_cursor(model_, role, preview_side_);
    grid_->show_cursor(role, shown ? &*shown : nullptr, preview_side_);
}

void StudioDialog::show_chosen() {
    grid_->set_chosen(chosen_);
    // Every image of the chosen role, for the zoomed view and the rows of sizes.
    const studio::ThemeRole* chosen = model_.role(chosen_);
    auto decoded = chosen && chosen->file ? studio::decode_role_file(*chosen->file)
                                          : Outcome<CursorFile>(fail(FailureKind::not_found, {}));
    const CursorFile* cursor = decoded ? &*decoded : nullptr;
    chosen_label_->setText(role_label(chosen_) + (cursor ? QString() : QStringLiteral(" (未设置)")));
    hot_spot_view_->show_cursor(cursor);
    for (QPushButton* button : role_buttons_) button->setEnabled(cursor != nullptr);
    clear_button_->setEnabled(chosen && chosen->file);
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
    show_tile(role);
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
