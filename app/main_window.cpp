#include "app/main_window.h"

#include "app/application_paths.h"
#include "app/screen_fit.h"
#include "app/styles.h"

#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLinearGradient>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr int title_icon_size = 40;

// Creates a button in the order every button of the window follows: text,
// sheet, fixed size (when given), click handler, place in its layout.
template <typename Handler>
QPushButton* add_button(QuorvelGUI* window, QLayout* layout, const char* name, const QString& text,
                        const QString& sheet, Handler handler, QSize fixed_size = {}) {
    auto* button = new QPushButton(text);
    button->setObjectName(name);
    button->setStyleSheet(sheet);
    if (fixed_size.isValid()) button->setFixedSize(fixed_size);
    QObject::connect(button, &QPushButton::clicked, window, handler);
    layout->addWidget(button);
    return button;
}

QGroupBox* add_group(QLayout* parent_layout, const char* name, const QString& title, QLayout* layout,
                     const QString& sheet) {
    auto* group = new QGroupBox(title);
    group->setObjectName(name);
    group->setLayout(layout);
    group->setStyleSheet(sheet);
    parent_layout->addWidget(group);
    return group;
}

QVBoxLayout* spaced_column(const char* name, int spacing) {
    auto* layout = new QVBoxLayout;
    layout->setObjectName(name);
    layout->setSpacing(spacing);
    return layout;
}

}  // namespace

QuorvelGUI::QuorvelGUI() : ToolHost(nullptr) {
    setWindowTitle(QStringLiteral("Quorvel - Windows 鼠标指针自定义工具"));
    setGeometry(100, 100, 700, 500);
    // Cursor packs can be dropped on the window.
    setAcceptDrops(true);

    const QString icon_path = quorvel::qstring_of(quorvel::application_icon_path());
    if (QFile::exists(icon_path)) setWindowIcon(QIcon(icon_path));

    // Before any widget, so its console lines come first.
    work_dir = create_work_directory();

    build_widgets();
    set_background();
}

void QuorvelGUI::build_widgets() {
    auto* central_widget = new QWidget;
    central_widget->setObjectName("central_widget");
    QScrollArea* central_scroll = quorvel::scrolling(central_widget);
    central_scroll->setObjectName("central_scroll");
    setCentralWidget(central_scroll);
    auto* main_layout = new QVBoxLayout(central_widget);
    main_layout->setObjectName("main_layout");

    auto* title_layout = new QHBoxLayout;
    title_layout->setObjectName("title_layout");
    restart_btn = add_button(this, title_layout, "restart_btn", QStringLiteral("🔄 重启"), get_restart_button_style(),
                             &QuorvelGUI::restart_application, QSize(80, 30));
    open_folder_btn = add_button(this, title_layout, "open_folder_btn", QStringLiteral("📁 文件夹"),
                                 get_folder_button_style(), &QuorvelGUI::open_work_directory, QSize(80, 30));

    auto* icon_label = new QLabel;
    icon_label->setObjectName("icon_label");
    const QString icon_path = quorvel::qstring_of(quorvel::application_icon_path());
    if (QFile::exists(icon_path)) {
        const QPixmap icon(icon_path);
        if (!icon.isNull()) {
            icon_label->setPixmap(
                icon.scaled(title_icon_size, title_icon_size, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        }
    } else {
        QPixmap placeholder(title_icon_size, title_icon_size);
        placeholder.fill(Qt::transparent);
        icon_label->setPixmap(placeholder);
    }
    title_layout->addWidget(icon_label);

    auto* title_label = new QLabel(QStringLiteral("Quorvel"));
    title_label->setObjectName("title_label");
    title_label->setFont(QFont("Arial", 28, QFont::Bold));
    title_label->setStyleSheet(quorvel::styles::main_title_style);
    title_layout->addWidget(title_label);
    title_layout->addStretch();
    add_group(main_layout, "title_group", QString(), title_layout, quorvel::styles::title_group_style);

    auto* function_container = new QWidget;
    function_container->setObjectName("function_container");
    auto* function_layout = spaced_column("function_layout", 20);
    function_container->setLayout(function_layout);

    auto* cursor_layout = spaced_column("cursor_layout", 10);
    set_cursor_btn = add_button(this, cursor_layout, "set_cursor_btn", QStringLiteral("🎯 设置自定义光标"),
                                get_button_style(), &QuorvelGUI::set_custom_cursor);
    restore_cursor_btn = add_button(this, cursor_layout, "restore_cursor_btn", QStringLiteral("🔄 恢复默认光标"),
                                    get_button_style(), &QuorvelGUI::restore_default_cursor);
    image_to_cursor_btn = add_button(this, cursor_layout, "image_to_cursor_btn", QStringLiteral("🖼️ 图片转光标文件"),
                                     get_button_style(), &QuorvelGUI::convert_image_to_cursor);
    create_animated_cursor_btn = add_button(this, cursor_layout, "create_animated_cursor_btn",
                                            QStringLiteral("🎞️ 动图转动态光标文件"), get_button_style(),
                                            &QuorvelGUI::convert_gif_to_animated_cursor);
    // A lone "&" in a group title marks a keyboard mnemonic and would show as
    // an underlined blank; doubled, the title reads "鼠标 & 光标" on screen.
    add_group(function_layout, "cursor_group", QStringLiteral("鼠标 && 光标"), cursor_layout, get_groupbox_style());

    auto* icon_layout = spaced_column("icon_layout", 10);
    image_to_ico_btn = add_button(this, icon_layout, "image_to_ico_btn", QStringLiteral("📄 图片转 ICO 文件"),
                                  get_button_style(), &QuorvelGUI::convert_image_to_ico);
    resize_ico_btn = add_button(this, icon_layout, "resize_ico_btn", QStringLiteral("📏 修改 ICO 尺寸"),
                                get_button_style(), &QuorvelGUI::resize_ico_file);
    change_file_icon_btn = add_button(this, icon_layout, "change_file_icon_btn", QStringLiteral("🖥️ 更改文件图标"),
                                      get_button_style(), &QuorvelGUI::change_file_icon);
    add_group(function_layout, "icon_group", QStringLiteral("桌面图标"), icon_layout, get_groupbox_style());
    main_layout->addWidget(function_container);

    // The theme group belongs to the main column, not to the function container.
    auto* theme_cursor_layout = spaced_column("theme_cursor_layout", 10);
    theme_cursor_btn = add_button(this, theme_cursor_layout, "theme_cursor_btn", QStringLiteral("🎭 浏览光标主题"),
                                  get_button_style(), &QuorvelGUI::show_cursor_themes);
    add_group(main_layout, "theme_cursor_group", QStringLiteral("光标主题"), theme_cursor_layout,
              get_groupbox_style());

    status_label = new QLabel(QStringLiteral("就绪"));
    status_label->setObjectName("status_label");
    // It names themes and packs, outside text that is never read as markup.
    status_label->setTextFormat(Qt::PlainText);
    status_label->setAlignment(Qt::AlignCenter);
    status_label->setStyleSheet(quorvel::styles::status_style);
    main_layout->addWidget(status_label);
}

QString QuorvelGUI::get_button_style() const { return quorvel::styles::button_style; }
QString QuorvelGUI::get_restart_button_style() const { return quorvel::styles::restart_button_style; }
QString QuorvelGUI::get_folder_button_style() const { return quorvel::styles::folder_button_style; }
QString QuorvelGUI::get_groupbox_style() const { return quorvel::styles::groupbox_style; }

void QuorvelGUI::showEvent(QShowEvent* event) {
    if (!fitted_to_screen_) {
        fitted_to_screen_ = true;
        // The given size where the content fits in it, else the content's
        // own height; either bounded by the screen, where it scrolls.
        const auto* content = centralWidget()->findChild<QWidget*>("central_widget");
        quorvel::fit_into_screen(*this, size().expandedTo(content->minimumSizeHint()));
    }
    ToolHost::showEvent(event);
}

void QuorvelGUI::set_background() {
    // Computed once for the current height; below it the end colour continues.
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0, QColor(240, 248, 255));
    gradient.setColorAt(1, QColor(173, 216, 230));
    QPalette window_palette = palette();
    window_palette.setBrush(QPalette::Window, QBrush(gradient));
    setPalette(window_palette);
}
