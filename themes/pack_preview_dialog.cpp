#include "themes/pack_preview_dialog.h"

#include "app/screen_fit.h"
#include "app/styles.h"
#include "engine/cursor_kinds.h"
#include "themes/cursor_preview.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStringList>
#include <QVBoxLayout>

#include <algorithm>

namespace quorvel {

namespace {

QString text_of(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

QString label_of(std::uint32_t id) {
    const auto kind = std::find_if(CURSOR_KINDS.begin(), CURSOR_KINDS.end(),
                                   [id](const CursorKind& candidate) { return candidate.id == id; });
    return kind == CURSOR_KINDS.end() ? QString::number(id) : text_of(kind->label);
}

// Plain text: a pack's names and its files' are shown as written, never as
// markup that could make the program seem to vouch for the pack.
QLabel* wrapped(const QString& text, const QString& object_name) {
    auto* label = new QLabel(text);
    label->setObjectName(object_name);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

// One row per role the pack fills: its cursor, its name, and the pack's file.
QWidget* role_grid(const packs::PackPreview& pack) {
    auto* grid_widget = new QWidget;
    grid_widget->setObjectName("role_grid");
    auto* grid = new QGridLayout(grid_widget);
    grid->setHorizontalSpacing(12);
    int row = 0;
    for (std::size_t i = 0; i < pack.plan.roles.size(); ++i) {
        const packs::RoleFile& role = pack.plan.roles[i];
        auto* preview = new CursorPreview(i < pack.cursors.size() ? pack.cursors[i] : CursorFile{}, PACK_PREVIEW_SIDE);
        preview->setObjectName(QStringLiteral("preview_%1").arg(role.kind_id));
        grid->addWidget(preview, row, 0);
        grid->addWidget(new QLabel(label_of(role.kind_id)), row, 1);
        grid->addWidget(wrapped(QString::fromStdString(role.file), QStringLiteral("file_%1").arg(role.kind_id)), row, 2);
        ++row;
    }
    grid->setColumnStretch(2, 1);
    return grid_widget;
}

// The empty roles in one line, the theme checks' other findings a line each.
QString empty_roles_text(const packs::PackPreview& pack) {
    QStringList names;
    for (const ThemeProblem& problem : pack.problems) {
        if (problem.kind == ProblemKind::empty_role) names << label_of(problem.role);
    }
    if (names.isEmpty()) return QStringLiteral("全部 %1 个角色都已设置").arg(CURSOR_KINDS.size());
    return QStringLiteral("未设置的角色 (保持系统光标): ") + names.join(QStringLiteral("、"));
}

QString problems_text(const packs::PackPreview& pack) {
    QStringList lines;
    for (const ThemeProblem& problem : pack.problems) {
        if (problem.kind != ProblemKind::empty_role) lines << QString::fromStdString(problem.message);
    }
    return lines.isEmpty() ? QString() : QStringLiteral("检查发现的问题:\n") + lines.join(QLatin1Char('\n'));
}

QString unused_text(const packs::PackPlan& plan) {
    QStringList lines;
    for (const packs::UnusedFile& unused : plan.unused) {
        lines << QString::fromStdString(unused.path) + QStringLiteral(": ") + QString::fromStdString(unused.reason);
    }
    return QStringLiteral("未使用的文件:\n") + lines.join(QLatin1Char('\n'));
}

QString role_source_text(packs::RoleSource roles_from) {
    switch (roles_from) {
    case packs::RoleSource::inf: return QStringLiteral("角色来自光标包的安装信息 (.inf)");
    case packs::RoleSource::x_names: return QStringLiteral("Linux 光标主题 (Xcursor)，角色按 X 光标名称确定");
    case packs::RoleSource::file_names: break;
    }
    return QStringLiteral("光标包没有安装信息 (.inf)，角色按文件名推断");
}

}  // namespace

PackPreviewDialog::PackPreviewDialog(QWidget* parent, const packs::PackPreview& pack) : QDialog(parent) {
    const packs::PackPlan& plan = pack.plan;
    setObjectName("pack_preview_dialog");
    setWindowTitle(QStringLiteral("导入光标包"));
    setStyleSheet(styles::theme_dialog_style);

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setSpacing(12);
    const bool theme = plan.roles_from == packs::RoleSource::x_names;
    auto* title = new QLabel((theme ? QStringLiteral("光标主题: ") : QStringLiteral("光标包: ")) +
                             QString::fromStdString(plan.scheme_name));
    title->setObjectName("pack_title");
    title->setTextFormat(Qt::PlainText);
    title->setStyleSheet(styles::theme_title_style);
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    column->addWidget(wrapped(role_source_text(plan.roles_from), "role_source"));
    column->addWidget(role_grid(pack));
    column->addWidget(wrapped(empty_roles_text(pack), "empty_roles"));
    if (const QString problems = problems_text(pack); !problems.isEmpty()) column->addWidget(wrapped(problems, "pack_problems"));
    const bool has_hand = std::any_of(plan.roles.begin(), plan.roles.end(),
                                      [](const packs::RoleFile& role) { return role.kind_id == OCR_HAND; });
    if (!has_hand) {
        column->addWidget(wrapped(QStringLiteral("注意: 光标包没有手形指针，主题浏览器只列出有手形指针的主题，"
                                                 "导入后在浏览器中看不到它。"),
                                  "no_hand_note"));
    }
    if (!plan.unused.empty()) column->addWidget(wrapped(unused_text(plan), "unused_files"));
    column->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->addWidget(scrolling(content));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    import_button_ = new QPushButton(QStringLiteral("导入"));
    import_button_->setObjectName("import_button");
    import_button_->setDefault(true);
    connect(import_button_, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addWidget(import_button_);
    auto* cancel_button = new QPushButton(QStringLiteral("取消"));
    cancel_button->setObjectName("cancel_button");
    cancel_button->setAutoDefault(false);
    connect(cancel_button, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(cancel_button);
    layout->addLayout(buttons);
}

void PackPreviewDialog::showEvent(QShowEvent* event) {
    if (fitted_to_screen_) return QDialog::showEvent(event);
    fitted_to_screen_ = true;
    const QSize wanted(640, 600);
    // QDialog centres a dialog on its parent as it shows, at the size it has
    // then, and only when nothing has moved it yet: so the size first, the
    // centring next, and only then the move that keeps it on the screen.
    resize(wanted);
    QDialog::showEvent(event);
    fit_into_screen(*this, wanted);
}

}  // namespace quorvel
