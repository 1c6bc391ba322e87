#include "themes/theme_browser.h"

#include "app/application_paths.h"
#include "app/main_window.h"
#include "app/pointer_size_choice.h"
#include "app/styles.h"
#include "engine/diagnostics.h"
#include "app/qt_images.h"
#include "engine/image_io.h"
#include "themes/pack_import.h"
#include "themes/theme_names.h"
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


ThemeBrowser::ThemeBrowser(QuorvelGUI& window, const ThemeCatalogue& themes) : QDialog(&window), window_(window) {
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

    note_ = new QLabel;
    note_->setObjectName("theme_note");
    note_->setTextFormat(Qt::PlainText);
    note_->setWordWrap(true);
    note_->setAlignment(Qt::AlignCenter);
    layout->addWidget(note_);

    auto* buttons = new QHBoxLayout;
    auto* import_button = new QPushButton(QStringLiteral("导入光标包"));
    import_button->setObjectName("import_pack_button");
    connect(import_button, &QPushButton::clicked, this, &ThemeBrowser::import_pack);
    buttons->addWidget(import_button);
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

void ThemeBrowser::show_themes(const ThemeCatalogue& themes) {
    theme_list_->clear();
    for (const auto& [theme_name, cursor_files] : themes) {
        if (cursor_files.contains("hand")) add_theme_item(theme_name, cursor_files);
    }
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

void ThemeBrowser::import_pack() {
    if (const auto source = choose_cursor_pack(this)) import_pack_from(*source);
}

void ThemeBrowser::import_pack_from(const std::filesystem::path& source) {
    const auto imported = import_cursor_pack(this, source);
    if (!imported) return;
    window_.status_label->setText(imported_pack_status(*imported));
    try {
        show_themes(build_theme_catalogue(theme_places()));
    } catch (const std::exception& error) {
        report_error("import_pack", error.what());
    }
    select_theme(*imported);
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

    // An unreadable hand file leaves the tile without a picture; only a
    // failure while drawing shrinks it.
    // Read as every other image is: a pipe or a damaged file gives no picture.
    const ImageResult decoded = decode_image(*cursor_files.find("hand"));
    const QImage hand = decoded.ok() ? to_qimage(decoded.image.pixels) : QImage();
    if (!hand.isNull()) {
        try {
            item->setIcon(QIcon(draw_theme_thumbnail(hand, display_name, theme_description(display_name))));
        } catch (const std::exception& error) {
            diagnostic(std::string("加载图标失败: ") + error.what());
            item->setSizeHint(QSize(120, 60));
        }
    }
    item->setData(Qt::UserRole, QVariant::fromValue(Theme{theme_name, cursor_files}));
    theme_list_->addItem(item);
}

}  // namespace quorvel
