#include "themes/theme_browser.h"

#include "app/application_paths.h"
#include "app/dialogs.h"
#include "app/tool_host.h"
#include "app/pointer_size_choice.h"
#include "app/styles.h"
#include "engine/diagnostics.h"
#include "app/qt_images.h"
#include "engine/image_io.h"
#include "engine/input_file.h"
#include "formats/cursor_reader.h"
#include "themes/installed_theme_dialog.h"
#include "themes/pack_import.h"
#include "themes/theme_names.h"
#include "themes/theme_roles.h"
#include "themes/theme_thumbnail.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QMimeData>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <exception>

namespace quorvel {

namespace {

// The first frame of an animated cursor, which no image reader takes, as a
// theme in the making may have nothing else yet; nothing for any other file.
QImage first_frame(const std::filesystem::path& file) {
    const InputFile input = read_input_file(file, MAX_CURSOR_FILE_BYTES);
    if (!input) return {};
    const Outcome<CursorFile> read = read_cursor(*input, {CursorPixels::shown, 60});
    if (!read || read->type != CursorFileType::animated || read->frames.empty()) return {};
    return to_qimage(read->frames.front().image);
}

}  // namespace


ThemeBrowser::ThemeBrowser(ToolHost& window, const ThemeCatalogue& themes) : QDialog(&window), window_(window) {
    setObjectName("theme_dialog");
    setWindowTitle(QStringLiteral("选择光标主题"));
    setGeometry(200, 200, 800, 500);
    setStyleSheet(styles::theme_dialog_style);

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(20);
    layout->setContentsMargins(20, 20, 20, 20);

    auto* title = new QLabel(QStringLiteral("选择光标主题"));
    title->setObjectName("theme_title");
    title->setStyleSheet(styles::theme_title_style);
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);

    theme_list_ = new QListWidget;
    theme_list_->setObjectName("theme_list");
    theme_list_->setViewMode(QListView::IconMode);
    theme_list_->setIconSize(QSize(80, 80));
    theme_list_->setSpacing(30);
    // As tall as a tile, so each name sits below its picture, not across it.
    theme_list_->setGridSize(QSize(120, 140));
    theme_list_->setResizeMode(QListView::Adjust);
    theme_list_->setMovement(QListView::Static);
    // Names of one family differ at their ends ("... Dark", "... Light"):
    // a long one keeps both.
    theme_list_->setTextElideMode(Qt::ElideMiddle);
    layout->addWidget(theme_list_);
    connect(theme_list_, &QListWidget::currentItemChanged, this, &ThemeBrowser::show_selected_details);

    // What the chosen theme in the making still lacks; role names are ours,
    // the theme's name is not.
    details_ = new QLabel;
    details_->setObjectName("theme_details");
    details_->setTextFormat(Qt::PlainText);
    details_->setWordWrap(true);
    details_->hide();
    layout->addWidget(details_);

    note_ = new QLabel;
    note_->setObjectName("theme_note");
    note_->setTextFormat(Qt::PlainText);
    note_->setWordWrap(true);
    note_->setAlignment(Qt::AlignCenter);
    layout->addWidget(note_);

    layout->addLayout(theme_buttons());

    auto* buttons = new QHBoxLayout;
    auto* import_button = new QPushButton(QStringLiteral("导入光标包"));
    import_button->setObjectName("import_pack_button");
    connect(import_button, &QPushButton::clicked, this, &ThemeBrowser::import_pack);
    buttons->addWidget(import_button);
    // Only where themes are installed in the Xcursor places (Linux).
    if (auto installed = packs::installed_cursor_themes(); !installed.empty()) {
        auto* installed_button = new QPushButton(QStringLiteral("导入已安装的主题"));
        installed_button->setObjectName("import_installed_button");
        connect(installed_button, &QPushButton::clicked, this, [this, installed = std::move(installed)] {
            if (const auto folder = choose_installed_theme(this, installed)) import_pack_from(*folder);
        });
        buttons->addWidget(installed_button);
    }
    auto* export_button = new QPushButton(QStringLiteral("导出…"));
    export_button->setObjectName("export_theme_button");
    connect(export_button, &QPushButton::clicked, this, &ThemeBrowser::export_theme);
    buttons->addWidget(export_button);
    auto* restore_button = new QPushButton(QStringLiteral("恢复系统默认方案"));
    restore_button->setObjectName("restore_scheme_button");
    connect(restore_button, &QPushButton::clicked, this, &ThemeBrowser::restore_original_scheme);
    buttons->addWidget(restore_button);
    buttons->addStretch();
    pointer_size_ = new PointerSizeChoice;
    buttons->addWidget(pointer_size_);
    auto* apply_button = new QPushButton(QStringLiteral("应用主题"));
    apply_button->setObjectName("apply_button");
    connect(apply_button, &QPushButton::clicked, this, &ThemeBrowser::apply_theme);
    buttons->addWidget(apply_button);
    auto* cancel_button = new QPushButton(QStringLiteral("取消"));
    cancel_button->setObjectName("cancel_button");
    connect(cancel_button, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(cancel_button);
    layout->addLayout(buttons);

    setAcceptDrops(true);
    show_themes(themes);
}

QHBoxLayout* ThemeBrowser::theme_buttons() {
    auto* row = new QHBoxLayout;
    const auto add = [&](const char* name, const QString& text, void (ThemeBrowser::*slot)()) {
        auto* button = new QPushButton(text);
        button->setObjectName(name);
        connect(button, &QPushButton::clicked, this, slot);
        row->addWidget(button);
    };
    add("new_theme_button", QStringLiteral("新建主题"), &ThemeBrowser::new_theme);
    add("edit_theme_button", QStringLiteral("编辑主题"), &ThemeBrowser::edit_theme);
    add("rename_theme_button", QStringLiteral("重命名"), &ThemeBrowser::rename_theme);
    add("delete_theme_button", QStringLiteral("删除"), &ThemeBrowser::delete_theme);
    row->addStretch();
    return row;
}

void ThemeBrowser::show_themes(const ThemeCatalogue& themes) {
    theme_list_->clear();
    // Every theme folder, a theme in the making as well: one saved before
    // its hand is set must still be found to be opened again.
    for (const auto& [theme_name, cursor_files] : themes) add_theme_item(theme_name, cursor_files);
    // Without the user's theme folder, or with nothing to show, the note says
    // what is missing and where themes go; an import creates the folder.
    const std::filesystem::path user_root = theme_places().user_root;
    std::error_code unknown;
    const bool missing = !std::filesystem::exists(user_root, unknown) && !unknown;
    if (!missing && !themes.empty()) {
        note_->hide();
        return;
    }
    note_->setText((missing ? QStringLiteral("光标主题目录不存在！") : QStringLiteral("光标主题文件不存在！")) +
                   QStringLiteral("\n用“导入光标包”添加主题，或把主题文件夹放进 ") + qstring_of(user_root));
    note_->show();
}

void ThemeBrowser::select_theme(const std::string& theme_name) {
    for (int row = 0; row < theme_list_->count(); ++row) {
        QListWidgetItem* item = theme_list_->item(row);
        if (item->data(Qt::UserRole).value<Theme>().name == theme_name) {
            theme_list_->setCurrentItem(item);
            theme_list_->scrollToItem(item);
            return;
        }
    }
}

std::optional<Theme> ThemeBrowser::selected_theme() {
    if (const QListWidgetItem* item = theme_list_->currentItem()) return item->data(Qt::UserRole).value<Theme>();
    dialogs().information(this, QStringLiteral("提示"), QStringLiteral("请先选择一个主题"));
    return std::nullopt;
}

void ThemeBrowser::new_theme() {
    if (const std::string saved = window_.open_theme_studio(this, {}, {}); !saved.empty()) refresh(saved);
}

void ThemeBrowser::edit_theme() {
    const auto theme = selected_theme();
    if (!theme) return;
    if (const std::string saved = window_.open_theme_studio(this, theme->name, theme_folder(*theme)); !saved.empty())
        refresh(saved);
}

void ThemeBrowser::refresh(const std::string& selected) {
    try {
        show_themes(build_theme_catalogue(theme_places()));
    } catch (const std::exception& error) {
        report_error("show_cursor_themes", error.what());
    }
    select_theme(selected);
}

void ThemeBrowser::import_pack() {
    if (const auto source = choose_cursor_pack(this)) import_pack_from(*source);
}

void ThemeBrowser::import_pack_from(const std::filesystem::path& source) {
    const auto imported = import_cursor_pack(this, source);
    if (!imported) return;
    window_.status_label->setText(imported_pack_status(*imported));
    refresh(*imported);
}

void ThemeBrowser::dragEnterEvent(QDragEnterEvent* event) {
    if (!dropped_paths(*event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void ThemeBrowser::dropEvent(QDropEvent* event) {
    const auto paths = dropped_paths(*event->mimeData());
    if (paths.isEmpty()) return;
    event->acceptProposedAction();
    // The preview is modal: opened from inside the drop, it would keep the
    // file manager that started the drag waiting until it closes.
    QTimer::singleShot(0, this, [this, source = paths.front()] { import_pack_from(source); });
}

void ThemeBrowser::add_theme_item(const std::string& theme_name, const CursorFiles& cursor_files) {
    const QString display_name = theme_display_name(theme_name);
    auto* item = new QListWidgetItem(display_name);
    item->setSizeHint(QSize(120, 140));
    // The whole name, however long, as plain text: a tool tip would take
    // markup in a folder's name for its own.
    item->setToolTip(QStringLiteral("<p style='white-space:pre'>%1</p>").arg(display_name.toHtmlEscaped()));

    // A theme with a hand shows its hand; one without shows the first role
    // it has, and its second row says how many roles it still lacks.
    const bool has_hand = cursor_files.contains("hand");
    const auto picture_file = has_hand ? std::optional(*cursor_files.find("hand")) : first_role_file(cursor_files);
    const QString description = has_hand ? theme_description(display_name)
                                         : QStringLiteral("缺少 %1 个角色").arg(lacking_role_labels(cursor_files).size());
    // An unreadable file leaves the tile without a picture; only a failure
    // while drawing shrinks it.
    // Read as every other image is: a pipe or a damaged file gives no picture.
    const ImageResult decoded = picture_file ? decode_image(*picture_file, 0, window_image_decoders()) : ImageResult{};
    QImage picture = picture_file && decoded.ok() ? to_qimage(decoded.image.pixels) : QImage();
    if (picture.isNull() && picture_file && !has_hand) picture = first_frame(*picture_file);
    if (!picture.isNull()) {
        try {
            item->setIcon(QIcon(draw_theme_thumbnail(picture, display_name, description)));
        } catch (const std::exception& error) {
            diagnostic(std::string("加载图标失败: ") + error.what());
            item->setSizeHint(QSize(120, 60));
        }
    }
    item->setData(Qt::UserRole, QVariant::fromValue(Theme{theme_name, cursor_files}));
    theme_list_->addItem(item);
}

void ThemeBrowser::show_selected_details() {
    const QListWidgetItem* item = theme_list_->currentItem();
    const Theme theme = item ? item->data(Qt::UserRole).value<Theme>() : Theme{};
    if (!item || theme.cursor_files.contains("hand")) {
        details_->hide();
        return;
    }
    details_->setText(QStringLiteral("“%1”还缺少: %2")
                          .arg(theme_display_name(theme.name), lacking_role_labels(theme.cursor_files).join(QStringLiteral("、"))));
    details_->show();
}

}  // namespace quorvel
